#include "world/Parent_to_GameObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

void Parent_to_GameObject::Start()
{
    engine::GameObject* parent = scene().find(Parent_name);
    if (!parent) return;
    for (engine::Transform* t = &parent->transform(); t; t = t->parent())
        if (t == &transform()) return; // under itself or its own child: it would hang from nothing
    transform().setParent(&parent->transform(), true);
}
