/*
 * Owns the one OpenAL device and context, the voices made in it and one buffer per clip id. An
 * open call comes first, then newVoice, then start, which uploads the clip if needed; the other
 * voice calls act on the id handed out. Without a context these calls do nothing or return zero or
 * false, so callers need no separate path for silence.
 */
#include "platform/audio/Device.h"

#include "platform/engine/Debug.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace audio::detail
{
namespace
{
ALCdevice* Dev(void* p)
{
    return static_cast<ALCdevice*>(p);
}

// The sound libraries print their own complaints when a machine has no sound card; the game
// says it once, in its log, so their chatter is muted while the device is being opened.
class QuietStderr
{
public:
    // Descriptor 2 belongs to the whole process, so other threads' error output is muted too while
    // this object lives.
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when the copy of stderr succeeded, since otherwise it could not be put
        // back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr()
    {
        // Flushes while still redirected, so muted text left in the buffer does not appear after
        // the restore.
        std::fflush(stderr);
        if (saved_ >= 0)
        {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }

private:
    int saved_ = -1;
};
} // namespace

Device& Device::Get()
{
    // never destroyed: clips held in process-wide caches let go of their buffers at exit
    static Device* d = new Device;
    return *d;
}

// Takes over the opened device: on failure it is closed here, so the caller must not close it
// again. The members are set only on success, which keeps live() false otherwise.
bool Device::makeContext(void* device)
{
    ALCcontext* ctx = alcCreateContext(Dev(device), nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx))
    {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(Dev(device));
        return false;
    }
    device_ = device;
    context_ = ctx;
    alDistanceModel(AL_NONE); // the room works out distance itself
    alDopplerFactor(0.0f);
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

bool Device::openDefault()
{
    close();
    // The final 0 leaves a level already set in the environment alone.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* d = nullptr;
    {
        // The inner scope ends the muting as soon as the device call returns.
        QuietStderr quiet;
        d = alcOpenDevice(nullptr);
    }
    if (!d) return false;
    if (!makeContext(d)) return false;
    const ALCchar* n = alcGetString(d, ALC_ALL_DEVICES_SPECIFIER);
    name_ = n ? n : "OpenAL";
    loopback_ = false;
    return true;
}

bool Device::openLoopback(int rate)
{
    close();
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    ALCdevice* d = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!d) return false;
    // A loopback device has no hardware to settle its format, so the context must name it. Stereo
    // floats match the two values per frame that render() allocates.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            rate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* ctx = alcCreateContext(d, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx))
    {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(d);
        return false;
    }
    device_ = d;
    context_ = ctx;
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    name_ = "loopback";
    loopback_ = true;
    return true;
}

void Device::close()
{
    // Makes a repeated close harmless, including the one at the start of each open call.
    if (!context_) return;
    // Voices go before buffers because OpenAL will not delete a buffer still attached to a source,
    // and both need the context that is destroyed after them.
    for (unsigned v : voices_)
    {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
        alDeleteSources(1, &v);
    }
    voices_.clear();
    for (auto& [id, b] : buffers_)
        alDeleteBuffers(1, &b);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Dev(device_));
    context_ = nullptr;
    device_ = nullptr;
    name_.clear();
    warnedFull_ = false;
}

unsigned Device::newVoice()
{
    if (!context_) return 0;
    // Clears any earlier error, so the check below sees only the result of making this source.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0)
    {
        if (!warnedFull_) engine::Debug::LogWarning("sound: out of voices; further sounds play silently");
        warnedFull_ = true;
        return 0;
    }
    // Positions are read relative to the listener, so VoiceParams::dir needs no listener position
    // or rotation set in OpenAL.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(s, AL_MAX_GAIN, 4.0f);
    voices_.push_back(s);
    return s;
}

void Device::deleteVoice(unsigned v)
{
    // An id not in the list, such as one already deleted, is ignored. Ids must not be kept across
    // a reopen, as a new context may hand out the same numbers.
    auto it = std::find(voices_.begin(), voices_.end(), v);
    if (!context_ || it == voices_.end()) return;
    voices_.erase(it);
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    alDeleteSources(1, &v);
}

// Uploads a clip on its first use and then shares that buffer between all voices playing it.
// OpenAL copies the samples; the size is in bytes, so 22050 mono samples give 44100.
unsigned Device::bufferFor(const AudioClip& clip)
{
    auto it = buffers_.find(clip.id());
    if (it != buffers_.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.sampleRate());
    buffers_[clip.id()] = b;
    return b;
}

void Device::start(unsigned v, const AudioClip& clip, float offsetSeconds, const VoiceParams& p)
{
    if (!context_ || !v || clip.frames() == 0) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so the voice is stopped
    // first.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    // Gain, pitch and looping are in place before play, so no sound starts with the voice's
    // previous settings.
    update(v, p);
    alSourcef(v, AL_SEC_OFFSET, offsetSeconds); // kept until the play below
    alSourcePlay(v);
}

void Device::update(unsigned v, const VoiceParams& p)
{
    if (!context_ || !v) return;
    alSourcef(v, AL_GAIN, p.gain);
    // OpenAL wants a pitch above zero, while a source may be set to 0. At the floor of 0.001, a
    // second of play moves the clip on by only a millisecond.
    alSourcef(v, AL_PITCH, std::max(0.001f, p.pitch));
    alSource3f(v, AL_POSITION, p.dir[0], p.dir[1], p.dir[2]);
    alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

void Device::stop(unsigned v)
{
    if (!context_ || !v) return;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0); // so that a clip going away can free its buffer
}
void Device::pause(unsigned v)
{
    if (context_ && v) alSourcePause(v);
}
void Device::resume(unsigned v)
{
    // Playing a paused source goes on from its place, but playing one that already sounds restarts
    // it, so this is meant for paused voices. After stop() the voice has no buffer and needs
    // start() instead.
    if (context_ && v) alSourcePlay(v);
}
void Device::seek(unsigned v, float seconds)
{
    if (context_ && v) alSourcef(v, AL_SEC_OFFSET, seconds);
}

bool Device::playing(unsigned v) const
{
    if (!context_ || !v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    // Paused counts as playing, so a held voice is not mistaken for one that has run out.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float Device::offset(unsigned v) const
{
    if (!context_ || !v) return 0.0f;
    ALfloat s = 0.0f;
    alGetSourcef(v, AL_SEC_OFFSET, &s);
    return s;
}

void Device::forgetClip(uint64_t clipId)
{
    auto it = buffers_.find(clipId);
    if (it == buffers_.end()) return;
    // OpenAL deletes a buffer only when no source holds it; stop() and deleteVoice() detach
    // theirs, while a voice that merely ran to its end still holds it.
    if (context_) alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

void Device::setListenerGain(float g)
{
    // A gain given while silent is not remembered and a new context starts at 1, so it has to be
    // set again after opening.
    if (context_) alListenerf(AL_GAIN, g);
}

std::vector<float> Device::render(int frames)
{
    // Two floats per frame, so 480 frames give 960 values. Without a loopback context they stay
    // zero, and a negative count gives an empty result.
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (context_ && loopback_ && frames > 0) alcRenderSamplesSOFT(Dev(device_), out.data(), frames);
    return out;
}

} // namespace audio::detail
