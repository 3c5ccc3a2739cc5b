#include "audio/AudioListener.h"

#include "audio/AudioSystem.h"

#include "engine/Scene.h"

namespace audio
{

void AudioListener::Awake()
{
    scene().system<AudioSystem>().add(this);
}

void AudioListener::OnDestroy()
{
    if (AudioSystem* sys = scene().findSystem<AudioSystem>()) sys->remove(this);
}

} // namespace audio
