/*
 * Places one terminal at Awake, unless the saved rating key, an empty point list or a missing
 * template stops it.
 */
#include "world/Rating_terminal_spawn.h"

#include "state/SavedKeys.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

void Rating_terminal_spawn::Awake()
{
    if (engine::PlayerPrefs::HasKey(keys::no_rating_save) || spawn_terminal_points.empty() || !terminal)
        return;
    const int n = static_cast<int>(spawn_terminal_points.size());
    spawn_point = spawn_terminal_points[engine::Random::Range(0, n)];
    engine::GameObject* at = spawn_point.get();
    // If the drawn slot is empty, no terminal is placed at this load; there is no second draw.
    if (!at) return;
    placed = engine::Instantiate(terminal, at->transform().position(), at->transform().rotation());
}
