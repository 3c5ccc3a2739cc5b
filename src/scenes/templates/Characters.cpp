// The two player characters: a broad man in a denim jacket and jeans with short dark hair, and
// a slim woman in a coral top and a dark skirt with a long auburn ponytail.
#include "scenes/templates/PeopleParts.h"
#include "scenes/templates/Templates.h"

#include "platform/anim/Controllers.h"

namespace templates
{

engine::Template ManTemplate()
{
    return [](engine::Scene& s)
    {
        PersonLook l;
        l.height = 1.84f;
        l.bulk = 1.12f;
        l.skin = {0.86f, 0.66f, 0.52f, 1};
        l.hair = {0.08f, 0.06f, 0.05f, 1};
        l.top = {0.2f, 0.38f, 0.66f, 1};
        l.accent = {0.85f, 0.85f, 0.82f, 1};
        l.bottom = {0.14f, 0.17f, 0.26f, 1};
        l.shoes = {0.35f, 0.22f, 0.12f, 1};
        l.hairStyle = Hair::Short;
        l.topStyle = Top::Jacket;
        return BuildPerson(s, kManName, "Player", l, anim::ThirdPersonController());
    };
}

engine::Template WomanTemplate()
{
    return [](engine::Scene& s)
    {
        PersonLook l;
        l.height = 1.68f;
        l.bulk = 0.86f;
        l.hips = 1.08f;
        l.skin = {0.93f, 0.76f, 0.65f, 1};
        l.hair = {0.55f, 0.2f, 0.08f, 1};
        l.top = {0.95f, 0.42f, 0.36f, 1};
        l.bottom = {0.12f, 0.12f, 0.16f, 1};
        l.shoes = {0.95f, 0.95f, 0.95f, 1};
        l.hairStyle = Hair::Ponytail;
        l.topStyle = Top::TShirt;
        l.bottomStyle = Bottom::Skirt;
        return BuildPerson(s, kWomanName, "Player", l, anim::ThirdPersonController());
    };
}

} // namespace templates
