#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Device.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace audio
{
namespace
{
detail::Device& Dev()
{
    return detail::Device::Get();
}

// A position past a non-looping clip's end means it is over; a looping one wraps round.
float FitTime(float t, float length, bool loop)
{
    if (!(t > 0.0f) || length <= 0.0f) return 0.0f;
    if (loop) return std::fmod(t, length);
    return std::min(t, length);
}
} // namespace

void AudioSource::setClip(Clip c)
{
    if (c == clip_) return;
    if (playing_ || paused_)
    {
        endVoice(main_);
        playing_ = false;
        paused_ = false;
    }
    clip_ = std::move(c);
    main_.time = 0.0f;
    pendingTime_ = 0.0f;
}

void AudioSource::setVolume(float v)
{
    volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::setPitch(float p)
{
    pitch_ = std::clamp(p, 0.0f, 3.0f);
}
void AudioSource::setSpatialBlend(float b)
{
    spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}
void AudioSource::setMinDistance(float d)
{
    minDistance_ = std::max(0.0f, d);
}
void AudioSource::setMaxDistance(float d)
{
    maxDistance_ = std::max(0.01f, d);
}

void AudioSource::setCustomRolloff(std::vector<RolloffKey> keys)
{
    for (RolloffKey& k : keys)
    {
        k.distance = std::clamp(k.distance, 0.0f, 1.0f);
        k.gain = std::clamp(k.gain, 0.0f, 1.0f);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const RolloffKey& a, const RolloffKey& b) { return a.distance < b.distance; });
    customKeys_ = std::move(keys);
}

float AudioSource::rolloffGain(float distance) const
{
    const float d = std::max(0.0f, distance);
    const float maxD = std::max(maxDistance_, minDistance_ + 0.001f);
    switch (rolloff_)
    {
    case Rolloff::Logarithmic:
        if (d <= minDistance_) return 1.0f;
        return minDistance_ / std::min(d, maxD);
    case Rolloff::Linear:
        if (d <= minDistance_) return 1.0f;
        if (d >= maxD) return 0.0f;
        return 1.0f - (d - minDistance_) / (maxD - minDistance_);
    case Rolloff::Custom:
    {
        if (customKeys_.empty()) return 1.0f;
        const float f = std::clamp(d / maxDistance_, 0.0f, 1.0f);
        if (f <= customKeys_.front().distance) return customKeys_.front().gain;
        for (size_t i = 1; i < customKeys_.size(); ++i)
        {
            const RolloffKey& a = customKeys_[i - 1];
            const RolloffKey& b = customKeys_[i];
            if (f <= b.distance)
            {
                const float span = b.distance - a.distance;
                return span <= 0.0f ? b.gain : a.gain + (b.gain - a.gain) * (f - a.distance) / span;
            }
        }
        return customKeys_.back().gain;
    }
    }
    return 1.0f;
}

void AudioSource::startVoice(Voice& v, float offset, bool loop)
{
    v.time = offset;
    refresh();
    if (!Dev().live()) return;
    if (!v.al) v.al = Dev().newVoice();
    detail::VoiceParams p{gain_ * volume_ * groupGain() * v.scale, pitch_, {dir_[0], dir_[1], dir_[2]}, loop};
    Dev().start(v.al, *v.clip, offset, p);
}

void AudioSource::endVoice(Voice& v)
{
    Dev().stop(v.al);
    v.time = 0.0f;
}

void AudioSource::play()
{
    if (!clip_) return;
    if (paused_)
    {
        unPause();
        return;
    }
    const float offset = playing_ ? 0.0f : FitTime(pendingTime_, clip_->length(), loop_);
    if (playing_) Dev().stop(main_.al);
    if (!loop_ && offset >= clip_->length())
    {
        // set to its very end: there is nothing left to hear
        playing_ = false;
        pendingTime_ = 0.0f;
        return;
    }
    main_.clip = clip_;
    main_.scale = 1.0f;
    playing_ = true;
    pendingTime_ = 0.0f;
    startVoice(main_, offset, loop_);
}

void AudioSource::stop()
{
    endVoice(main_);
    main_.clip.reset();
    for (Voice& v : shots_)
    {
        endVoice(v);
        Dev().deleteVoice(v.al);
    }
    shots_.clear();
    playing_ = false;
    paused_ = false;
    pendingTime_ = 0.0f;
}

void AudioSource::pause()
{
    if (paused_ || (!playing_ && shots_.empty())) return;
    paused_ = true;
    Dev().pause(main_.al);
    for (Voice& v : shots_)
        Dev().pause(v.al);
}

void AudioSource::unPause()
{
    if (!paused_) return;
    paused_ = false;
    if (playing_) Dev().resume(main_.al);
    for (Voice& v : shots_)
        Dev().resume(v.al);
}

bool AudioSource::isPlaying() const
{
    return !paused_ && (playing_ || !shots_.empty());
}

float AudioSource::time() const
{
    if (!playing_ && !paused_) return pendingTime_;
    if (Dev().live() && main_.al) return Dev().offset(main_.al);
    return main_.time;
}

void AudioSource::setTime(float seconds)
{
    const float len = clip_ ? clip_->length() : 0.0f;
    const float t = FitTime(seconds, len, loop_);
    if (playing_ || paused_)
    {
        main_.time = t;
        Dev().seek(main_.al, t);
    }
    else
        pendingTime_ = t;
}

void AudioSource::playOneShot(const Clip& c, float volumeScale)
{
    if (!c || c->frames() == 0) return;
    shots_.push_back(Voice{c, 0.0f, std::max(0.0f, volumeScale), 0});
    startVoice(shots_.back(), 0.0f, false);
}

void AudioSource::advance(float dt)
{
    if (paused_) return;
    const float step = dt * pitch_;
    const bool live = Dev().live();
    if (playing_)
    {
        const float len = main_.clip ? main_.clip->length() : 0.0f;
        bool over = false;
        if (live && main_.al)
        {
            over = !Dev().playing(main_.al);
            main_.time = Dev().offset(main_.al);
        }
        else
        {
            main_.time += step;
            if (main_.time >= len)
            {
                if (loop_ && len > 0.0f)
                    main_.time = std::fmod(main_.time, len);
                else
                    over = true;
            }
        }
        if (over)
        {
            endVoice(main_);
            playing_ = false;
        }
    }
    for (size_t i = 0; i < shots_.size();)
    {
        Voice& v = shots_[i];
        bool over;
        if (live && v.al)
            over = !Dev().playing(v.al);
        else
        {
            v.time += step;
            over = v.time >= v.clip->length();
        }
        if (over)
        {
            Dev().deleteVoice(v.al);
            shots_.erase(shots_.begin() + static_cast<long>(i));
        }
        else
            ++i;
    }
}

void AudioSource::refresh()
{
    engine::Vector3 lpos(0.0f);
    engine::Quaternion lrot(1, 0, 0, 0);
    if (AudioSystem* sys = scene().findSystem<AudioSystem>())
    {
        lpos = sys->listenerPosition();
        lrot = sys->listenerRotation();
    }
    const engine::Vector3 offset = transform().position() - lpos;
    distance_ = engine::Magnitude(offset);
    gain_ = 1.0f + (rolloffGain(distance_) - 1.0f) * spatialBlend_;
    masterGain_ = Audio::masterVolume();

    // Panning: straight ahead for a 2D sound, the true direction for a 3D one, between for a blend.
    const engine::Vector3 ahead(0.0f, 0.0f, 1.0f);
    engine::Vector3 local = distance_ > 1e-4f ? glm::inverse(lrot) * (offset / distance_) : ahead;
    engine::Vector3 d = ahead + (local - ahead) * spatialBlend_;
    d = engine::Magnitude(d) > 1e-3f ? engine::Normalized(d) : ahead;
    dir_[0] = d.x;
    dir_[1] = d.y;
    dir_[2] = -d.z; // OpenAL looks down -z

    if (!Dev().live()) return;
    if (playing_ && main_.al)
        Dev().update(main_.al, {gain_ * volume_ * groupGain(), pitch_, {dir_[0], dir_[1], dir_[2]}, loop_});
    for (Voice& v : shots_)
        if (v.al)
            Dev().update(
                v.al, {gain_ * volume_ * groupGain() * v.scale, pitch_, {dir_[0], dir_[1], dir_[2]}, false});
}

namespace
{
float gGroupVolume[2] = {1.0f, 1.0f};
}
void AudioSource::setGroupVolume(SoundGroup g, float v)
{
    gGroupVolume[static_cast<int>(g)] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
float AudioSource::groupVolume(SoundGroup g)
{
    return gGroupVolume[static_cast<int>(g)];
}

void AudioSource::dropDeviceVoices()
{
    main_.al = 0;
    for (Voice& v : shots_)
        v.al = 0;
}

void AudioSource::takeUpDevice()
{
    if (!main_.clip || !(playing_ || paused_) || main_.al) return;
    startVoice(main_, main_.time, loop_);
    if (paused_) Dev().pause(main_.al);
}

void AudioSource::Awake()
{
    scene().system<AudioSystem>().add(this);
    registered_ = true;
}

void AudioSource::OnEnable()
{
    if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable()
{
    stop();
}

void AudioSource::OnDestroy()
{
    stop();
    Dev().deleteVoice(main_.al);
    main_.al = 0;
    if (registered_)
        if (AudioSystem* sys = scene().findSystem<AudioSystem>()) sys->remove(this);
    registered_ = false;
}

} // namespace audio
