// The OpenAL context behind the sound room, or none (the silent device). Internal to the room:
// sources talk to it through voice ids, clips through their ids.
#pragma once

#include "platform/audio/AudioClip.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace audio::detail
{

struct VoiceParams
{
    float gain; // volume × roll-off; the listener gain adds the master volume
    float pitch;
    float dir[3]; // OpenAL frame, relative to the listener (x right, y up, -z ahead)
    bool loop;
};

class Device
{
public:
    static Device& Get();

    bool openDefault();          // the system's output; false leaves the device silent
    bool openLoopback(int rate); // mixes into memory on request (render)
    void close();                // every voice and buffer goes; later ids are ignored
    bool live() const { return context_ != nullptr; }
    const std::string& name() const { return name_; }

    unsigned newVoice(); // 0 when silent or out of voices
    void deleteVoice(unsigned v);
    void start(unsigned v, const AudioClip& clip, float offsetSeconds, const VoiceParams& p);
    void update(unsigned v, const VoiceParams& p);
    void stop(unsigned v);
    void pause(unsigned v);
    void resume(unsigned v);
    void seek(unsigned v, float seconds);
    bool playing(unsigned v) const; // playing or paused in OpenAL
    float offset(unsigned v) const;
    void forgetClip(uint64_t clipId);
    void setListenerGain(float g);
    std::vector<float> render(int frames); // loopback only: interleaved stereo floats

private:
    unsigned bufferFor(const AudioClip& clip);
    bool makeContext(void* device);

    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    bool loopback_ = false;
    std::string name_;
    std::vector<unsigned> voices_;
    std::unordered_map<uint64_t, unsigned> buffers_;
    bool warnedFull_ = false;
};

} // namespace audio::detail
