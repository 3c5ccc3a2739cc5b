#include "ui/UIGame_promt.h"

#include "platform/engine/Shared.h"

bool UIGame_promt::prompt_active = false;
bool UIGame_promt::prompt_stopactive = false;
bool UIGame_promt::close_window_promt = false;
int UIGame_promt::prompt_nomber = 0;

KEL_SHARED(UIGame_promt, prompt_active);
KEL_SHARED(UIGame_promt, prompt_stopactive);
KEL_SHARED(UIGame_promt, close_window_promt);
KEL_SHARED(UIGame_promt, prompt_nomber);
