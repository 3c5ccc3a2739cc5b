// The pre-placed groups of pedestrians: before the first frame one group, drawn at random, is
// switched on and every other group is removed, so each visit meets one of them.
#pragma once

#include "platform/engine/Component.h"

#include <vector>

class PeopleGroups : public engine::Component
{
public:
    std::vector<engine::Ref<engine::GameObject>> Groups; // each a group of pedestrians (scene)
    int random_i = 0;                                    // the group kept

    void Start() override;
    void EnableGroupPeople();
};
