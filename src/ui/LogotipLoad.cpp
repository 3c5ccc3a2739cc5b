/*
 * Exposes two handlers by name: one loads the scene whose number it is given, the other destroys
 * its own object.
 */
#include "ui/LogotipLoad.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

void LogotipLoad::Awake()
{
    Expose("LoadScene_event", &LogotipLoad::LoadScene_event);
    Expose("DeleteObject_event", &LogotipLoad::DeleteObject_event);
}

void LogotipLoad::LoadScene_event(int scene_nomber)
{
    engine::Application::LoadScene(scene_nomber);
}

void LogotipLoad::DeleteObject_event()
{
    engine::Destroy(&gameObject());
}
