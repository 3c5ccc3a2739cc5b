#include "platform/kit/GameLink.h"

#include "platform/engine/Shared.h"

namespace kit
{
namespace
{
GameLink gLink;
const bool gRegistered = []
{
    // The link holds pointers into the game's values and callbacks into its scene objects: a
    // new application run starts without them until its scene builder hands them in again.
    engine::SharedValues::Register(
        "GameLink.current", [] { return std::string(gLink.accelFwd ? "set" : "empty"); },
        [] { gLink = GameLink{}; });
    return true;
}();
} // namespace

bool GameLink::takeJump()
{
    if (!jump || !*jump) return false;
    *jump = false;
    return true;
}

GameLink& GameLink::current()
{
    return gLink;
}

void GameLink::set(GameLink link)
{
    gLink = std::move(link);
}

} // namespace kit
