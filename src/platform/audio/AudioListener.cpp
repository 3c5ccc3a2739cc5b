#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

#include "platform/engine/Scene.h"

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
