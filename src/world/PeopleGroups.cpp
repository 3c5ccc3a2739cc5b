/*
 * Draws one index over the list, switches that group on and destroys the others.
 */
#include "world/PeopleGroups.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void PeopleGroups::Start()
{
    EnableGroupPeople();
}

void PeopleGroups::EnableGroupPeople()
{
    if (Groups.empty()) return;
    // The upper bound is exclusive: three groups draw 0, 1 or 2. An empty slot takes part in the
    // draw too.
    random_i = engine::Random::Range(0, static_cast<int>(Groups.size()));
    for (int i = 0; i < static_cast<int>(Groups.size()); ++i)
    {
        engine::GameObject* g = Groups[i].get();
        if (!g) continue;
        if (i == random_i)
            g->setActive(true);
        else
            engine::Destroy(g);
    }
}
