/*
 * Keeps the joystick driver in a function-local static, so it exists whenever start-up code first
 * registers one.
 */
#include "ScriptHooks.h"

namespace app
{
namespace
{
JoystickDriver& Driver()
{
    static JoystickDriver driver;
    return driver;
}
} // namespace

void SetJoystickDriver(JoystickDriver driver)
{
    Driver() = std::move(driver);
}

const JoystickDriver& GetJoystickDriver()
{
    return Driver();
}

} // namespace app
