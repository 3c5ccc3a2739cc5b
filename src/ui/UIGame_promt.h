// The in-game prompt window.
#pragma once

#include "platform/engine/Component.h"

class UIGame_promt : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static bool prompt_active;      // request: show prompt prompt_nomber
    static bool prompt_stopactive;  // request: close the window at once
    static bool close_window_promt; // request: close the window 10 s from now
    static int prompt_nomber;       // which prompt (0 start … 11 mission interrupted)
};
