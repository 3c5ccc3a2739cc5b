#include "missions/Miss_check_rotate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <cmath>

void Miss_check_rotate::Update()
{
    // kept within a turn, so that hours of spinning lose no precision
    rotate_y = std::fmod(rotate_y + spin_speed * engine::Time::deltaTime(), 360.0f);
    const engine::Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, rotate_y, e.z});
}
