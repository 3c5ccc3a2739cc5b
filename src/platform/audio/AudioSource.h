// A sound source on a scene object: one clip at a time with its own play position, and any
// number of one-shots over it. The room works out each frame what the listener hears
// (volume × roll-off blended by the 3D blend × master volume) and hands that to the device.
#pragma once

#include "platform/audio/AudioClip.h"

#include "platform/engine/Component.h"

#include <vector>

namespace audio
{

enum class Rolloff
{
    Logarithmic, // full inside the minimum distance, then minDistance / distance, held beyond the maximum
    Linear,      // full inside the minimum distance, falling in a straight line to silence at the maximum
    Custom       // a curve of (distance / maxDistance, gain) keys, straight between keys
};

struct RolloffKey
{
    float distance; // fraction of the maximum distance, 0..1
    float gain;     // 0..1
};

// Which of the player's volumes a sound follows.
enum class SoundGroup
{
    Effects,
    Engine
};

class AudioSource : public engine::Component
{
public:
    // Settings (the defaults are those of a fresh source)
    const Clip& clip() const { return clip_; }
    void setClip(Clip c);                    // a different clip stops what is playing
    float volume() const { return volume_; } // 1
    void setVolume(float v);                 // clamped to 0..1
    float pitch() const { return pitch_; }   // 1; speeds up play and raises the tone
    void setPitch(float p);                  // clamped to 0..3
    bool loop() const { return loop_; }      // false
    void setLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; } // true: plays its clip when enabled
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    float spatialBlend() const { return spatialBlend_; } // 0 = 2D (heard alike everywhere) .. 1 = 3D
    void setSpatialBlend(float b);
    float minDistance() const { return minDistance_; } // 1 m
    void setMinDistance(float d);
    float maxDistance() const { return maxDistance_; } // 500 m
    void setMaxDistance(float d);
    Rolloff rolloffMode() const { return rolloff_; } // logarithmic
    void setRolloffMode(Rolloff r) { rolloff_ = r; }
    SoundGroup group() const { return group_; } // Effects; the player's volume for the group applies
    void setGroup(SoundGroup g) { group_ = g; }
    const std::vector<RolloffKey>& customRolloff() const { return customKeys_; }
    void setCustomRolloff(std::vector<RolloffKey> keys); // sorted by distance; empty keeps full gain

    // Playback
    void play();  // from the set position (0 unless set while stopped); restarts a playing clip
    void stop();  // the clip and every one-shot; the position returns to 0
    void pause(); // keeps the position; play or unPause goes on from it
    void unPause();
    bool isPlaying() const; // the clip or a one-shot is sounding (not while paused)
    bool isPaused() const { return paused_; }
    float time() const;          // play position in the clip, seconds
    void setTime(float seconds); // seeks a playing clip; a stopped one starts there on play
    void playOneShot(const Clip& c, float volumeScale = 1.0f); // over the clip, without touching it
    int oneShotsPlaying() const { return static_cast<int>(shots_.size()); }

    // What the listener hears, as worked out in the last frame (or at the last play)
    float rolloffGain(float distance) const;                              // the curve alone, 0..1
    float effectiveGain() const { return gain_ * volume_ * groupGain() * masterGain_; } // with master
    static void setGroupVolume(SoundGroup g, float v); // 0..1, for every source of the group
    static float groupVolume(SoundGroup g);
    float listenerDistance() const { return distance_; }

    // Lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice
    {
        Clip clip;
        float time = 0.0f;  // seconds into the clip (the silent device's clock)
        float scale = 1.0f; // a one-shot's volume scale
        unsigned al = 0;    // the device's voice, 0 when silent
    };
    float groupGain() const { return groupVolume(group_); }
    void refresh(); // listener geometry, gains and the device's view of each voice
    void advance(float dt);
    void startVoice(Voice& v, float offset, bool loop);
    void endVoice(Voice& v);
    void dropDeviceVoices();
    void takeUpDevice();

    Clip clip_;
    float volume_ = 1.0f;
    SoundGroup group_ = SoundGroup::Effects;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    Rolloff rolloff_ = Rolloff::Logarithmic;
    std::vector<RolloffKey> customKeys_{{0.0f, 1.0f}, {0.1f, 0.5f}, {0.35f, 0.15f}, {1.0f, 0.0f}};

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    float pendingTime_ = 0.0f; // where a stopped clip starts on play
    std::vector<Voice> shots_;
    float gain_ = 1.0f;       // blended roll-off
    float masterGain_ = 1.0f; // master volume at the last refresh
    float distance_ = 0.0f;
    float dir_[3] = {0.0f, 0.0f, -1.0f};
    bool registered_ = false;
};

} // namespace audio
