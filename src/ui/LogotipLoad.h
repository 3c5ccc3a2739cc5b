// The logo scene's receiver of its animation's events: the last frame of the logo loads the
// start menu and removes the logo.
#pragma once

#include "platform/engine/Component.h"

class LogotipLoad : public engine::Component
{
public:
    void LoadScene_event(int scene_nomber); // loads the scene with that build index
    void DeleteObject_event();              // removes the object that carries this

    void Awake() override;
};
