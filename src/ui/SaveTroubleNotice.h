// A line at the top of the screen, once a run, when the game's progress cannot be saved right
// now (a full disk, a store another copy of the game holds). Every scene carries one; the first
// that sees the trouble shows it for a few seconds.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace engine
{
class Scene;
}

class SaveTroubleNotice : public engine::Component
{
public:
    static constexpr float kShownSeconds = 6.0f;
    static const char* Text(bool russian);

    void Update() override;

    static void AddTo(engine::Scene& scene);

private:
    engine::GameObject* canvas_ = nullptr;
    float shownFor_ = -1.0f;
};
