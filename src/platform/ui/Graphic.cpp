#include "ui/Graphic.h"

#include "engine/GameObject.h"
#include "ui/RectTransform.h"

namespace ui
{

RectTransform* Graphic::rectTransform() const
{
    return gameObject().getComponent<RectTransform>();
}

} // namespace ui
