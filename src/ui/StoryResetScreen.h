// Scene 3, shown after a death before the opening story is complete: it tells the player in the
// game's language that the story starts over, and goes back to the start menu after a few
// seconds or at a tap.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace ui
{
class Text;
}

class StoryResetScreen : public engine::Component
{
public:
    static constexpr float kSeconds = 5.0f;   // how long the screen stays without a tap
    static constexpr int kStartMenuScene = 1; // where it leads

    engine::Ref<ui::Text> text_story_reset; // the headline
    engine::Ref<ui::Text> text_story_hint;  // the line below it
    engine::Ref<ui::Text> text_tap;         // "tap to continue"
    float language_nomber = 1.0f;           // 1 Russian, 0 English

    void BackToMenu(); // the tap, or the end of the wait

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float timer_ = 0.0f;
    bool leaving_ = false;
};
