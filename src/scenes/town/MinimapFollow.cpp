#include "scenes/town/MinimapFollow.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

#include <cmath>

namespace town
{

void MinimapFollow::LateUpdate()
{
    // a new character may be chosen or swapped in; look again now and then rather than every frame
    if (!target_ && engine::Time::frameCount() - lastSearch_ >= 30)
    {
        lastSearch_ = engine::Time::frameCount();
        engine::GameObject* t = engine::FindWithTag("Player");
        target_ = t ? t : engine::Find("Main Camera");
    }
    if (engine::GameObject* t = target_.get())
    {
        const engine::Vector3 p = t->transform().position();
        engine::Vector3 me = transform().position();
        me.x = p.x;
        me.z = p.z;
        transform().setPosition(me);
        if (engine::GameObject* arrow = playerArrow.get())
        {
            const engine::Vector3 at = arrow->transform().position();
            arrow->transform().setPosition({p.x, at.y, p.z});
        }
    }
    // purchases are rare: a look each second is soon enough
    if (engine::Time::frameCount() % 60 == 0 || !housesChecked_)
    {
        housesChecked_ = true;
        for (Bought& b : boughtHouses)
            if (b.icon) b.icon->setActive(engine::PlayerPrefs::HasKey(b.key));
    }
}

} // namespace town
