#include "platform/audio/Audio.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Clips.h"
#include "platform/audio/Device.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Shared.h"

#include <algorithm>

namespace audio
{

float Audio::masterVolume_ = 1.0f;
bool Audio::silenced_ = false;
const bool Audio::registered_ = []
{
    engine::SharedValues::Register(
        "Audio.masterVolume", [] { return engine::SharedValues::ToText(masterVolume_); },
        []
        {
            masterVolume_ = 1.0f;
            silenced_ = false;
            detail::Device::Get().setListenerGain(1.0f);
        });
    return true;
}();

namespace
{
// Voices belong to one OpenAL context; sources drop theirs before it goes (and a reopened
// device never sees another context's ids).
void ForgetVoices()
{
    if (engine::Scene* s = engine::Application::activeScene())
        if (AudioSystem* sys = s->findSystem<AudioSystem>()) sys->deviceClosing();
}

// A device opened while sources play: the clips go on from where the silent clock has them.
void TakeUpVoices()
{
    if (engine::Scene* s = engine::Application::activeScene())
        if (AudioSystem* sys = s->findSystem<AudioSystem>()) sys->deviceOpened();
}

class SoundService : public engine::AppService
{
public:
    // after the frame's scene switch, so a scene that has just loaded is heard at once
    void shutdown() override { Audio::CloseDevice(); }
};
} // namespace

void Audio::StartService()
{
    if (engine::Application::headless())
        engine::Debug::Log("sound: headless run, silent device");
    else
    {
        OpenDevice();
        Clips::PrepareAll(); // the first train or crash must not stall a frame while its sound is made
    }
    engine::Application::AddService(std::make_shared<SoundService>());
}

bool Audio::OpenDevice()
{
    ForgetVoices();
    detail::Device& d = detail::Device::Get();
    if (!d.openDefault())
    {
        engine::Debug::Log("sound: no sound device, playing silently");
        return false;
    }
    d.setListenerGain(silenced_ ? 0.0f : masterVolume_);
    TakeUpVoices();
    engine::Debug::Log("sound: " + d.name());
    return true;
}

void Audio::CloseDevice()
{
    ForgetVoices();
    detail::Device::Get().close();
}

bool Audio::hasDevice()
{
    return detail::Device::Get().live();
}

std::string Audio::deviceName()
{
    return hasDevice() ? detail::Device::Get().name() : "silent";
}

void Audio::setMasterVolume(float v)
{
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
    detail::Device::Get().setListenerGain(silenced_ ? 0.0f : masterVolume_);
}

void Audio::setSilenced(bool on)
{
    silenced_ = on;
    detail::Device::Get().setListenerGain(silenced_ ? 0.0f : masterVolume_);
}

bool Audio::silenced()
{
    return silenced_;
}

float Audio::masterVolume()
{
    return masterVolume_;
}

bool Audio::OpenLoopback(int sampleRate)
{
    ForgetVoices();
    detail::Device& d = detail::Device::Get();
    if (!d.openLoopback(sampleRate)) return false;
    d.setListenerGain(silenced_ ? 0.0f : masterVolume_);
    TakeUpVoices();
    return true;
}

std::vector<float> Audio::RenderLoopback(int frames)
{
    return detail::Device::Get().render(frames);
}

} // namespace audio
