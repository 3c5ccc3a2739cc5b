/*
 * Switches both minimap objects off when a collider tagged Player enters this trigger and on again
 * when one leaves. Start switches both on, whatever state the scene gave them.
 */
#include "world/OutHomeControll.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace
{
void Show(const engine::Ref<engine::GameObject>& o, bool shown)
{
    // An unset object is skipped, and setActive runs only when the state really changes.
    if (engine::GameObject* g = o.get(); g && g->activeSelf() != shown) g->setActive(shown);
}
} // namespace

void OutHomeControll::Start()
{
    Show(Minimap_mask, true);
    Show(Minimap_template, true);
}

void OutHomeControll::OnTriggerEnter(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    Show(Minimap_mask, false);
    Show(Minimap_template, false);
}

void OutHomeControll::OnTriggerExit(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    Show(Minimap_mask, true);
    Show(Minimap_template, true);
}
