/*
 * Keeps the scene's registered sources and listeners and steps the sources once a frame, moving
 * each enabled one on before refreshing what is heard. Running frames go through lateFrame and
 * paused ones through pausedFrame; the two share the list of held sources and a flag marking that
 * the pause has been met. Device changes are passed on to every source, enabled or not.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace audio
{

void AudioSystem::add(AudioSource* s)
{
    // A source listed twice would be advanced twice a frame, so a repeated add is ignored.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::remove(AudioSource* s)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}
void AudioSystem::add(AudioListener* l)
{
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void AudioSystem::remove(AudioListener* l)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

AudioListener* AudioSystem::activeListener() const
{
    // The earliest registered listener that is enabled wins, so disabling it hands over to the
    // next.
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

engine::Vector3 AudioSystem::listenerPosition() const
{
    AudioListener* l = activeListener();
    return l ? l->transform().position() : engine::Vector3(0.0f);
}

engine::Quaternion AudioSystem::listenerRotation() const
{
    AudioListener* l = activeListener();
    return l ? l->transform().rotation() : engine::Quaternion(1, 0, 0, 0);
}

void AudioSystem::lateFrame()
{
    // Sounds keep real time: a paused game (time scale 0) still hears its menus.
    const float dt = engine::Time::unscaledDeltaTime();
    // Resuming comes before the stepping loop, so held sources already move on in this frame; a
    // reference whose source has gone gives null and is skipped.
    for (auto& ref : heldByPause_)
        if (AudioSource* s = ref.get()) s->unPause();
    heldByPause_.clear();
    pauseSeen_ = false;
    // Stepping a copy keeps the loop valid if the registered list changes meanwhile.
    const std::vector<AudioSource*> list = sources_;
    for (AudioSource* s : list)
    {
        if (!s->isActiveAndEnabled()) continue;
        s->advance(dt);
        s->refresh();
    }
}

void AudioSystem::pausedFrame()
{
    // Every sound playing when the game pauses stops where it is and goes on from there on
    // resuming; a sound started while paused (a menu's click) plays out in real time.
    const bool first = !pauseSeen_;
    pauseSeen_ = true;
    const float dt = engine::Time::unscaledDeltaTime();
    const std::vector<AudioSource*> list = sources_;
    for (AudioSource* s : list)
    {
        if (!s->isActiveAndEnabled()) continue;
        // A source that was already paused does not count as playing, so it is not held and stays
        // paused when the game resumes.
        if (first && s->isPlaying())
        {
            s->pause();
            heldByPause_.emplace_back(s);
            continue;
        }
        if (s->isPaused()) continue;
        s->advance(dt);
        s->refresh();
    }
}

void AudioSystem::deviceOpened()
{
    for (AudioSource* s : sources_)
        s->takeUpDevice();
}

void AudioSystem::deviceClosing()
{
    for (AudioSource* s : sources_)
        s->dropDeviceVoices();
}

} // namespace audio
