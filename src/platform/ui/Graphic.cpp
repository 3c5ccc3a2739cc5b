/*
 * Finds a graphic's RectTransform on its own object, afresh each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ui
{

RectTransform* Graphic::rectTransform() const
{
    return gameObject().getComponent<RectTransform>();
}

} // namespace ui
