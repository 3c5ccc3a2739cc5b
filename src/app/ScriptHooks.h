// Doors that rooms built later open for the scenario runner. The on-screen joystick kit sets
// its driver at start-up; until then `joystick` answers that no joystick is there.
#pragma once

#include <functional>

namespace app
{

// Deflects the on-screen stick as a thumb would: x right, y up, each in -1..1; (0, 0) lets go.
using JoystickDriver = std::function<void(float x, float y)>;

void SetJoystickDriver(JoystickDriver driver); // empty removes it
const JoystickDriver& GetJoystickDriver();     // empty while nothing has registered

} // namespace app
