// Small helpers for the garage's wired scene references: a reference the scene left empty (or
// whose object is gone) is skipped, as a missing panel should never stop the garage.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <string>

namespace garage
{

inline bool Shown(const engine::Ref<engine::GameObject>& o)
{
    return o && o->activeSelf();
}
inline void SetText(const engine::Ref<ui::Text>& t, const std::string& s)
{
    if (t) t->text = s;
}
inline void SetColor(const engine::Ref<ui::Text>& t, const engine::Color& c)
{
    if (t) t->color = c;
}
// One digit after the point, as the feature bars print their values ("4.1").
inline std::string OneDecimal(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

} // namespace garage
