// A sound in memory: 16-bit PCM, mono or stereo (interleaved), at its own sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio
{

class AudioClip;
using Clip = std::shared_ptr<const AudioClip>; // what sources and the game hold

class AudioClip
{
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // From float samples in -1..1 (beyond that they are clipped); channels 1 or 2.
    static Clip FromFloat(std::string name, int channels, int sampleRate, const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); } // per channel
    float length() const;                                                              // seconds
    const std::vector<int16_t>& samples() const { return samples_; }
    float sample(size_t frame, int channel = 0) const;   // -1..1
    float peak() const;                                  // 0..1, the loudest sample
    float rms(float fromSeconds, float toSeconds) const; // loudness over a stretch, all channels
    uint64_t id() const { return id_; }                  // unique for the process

    bool writeWav(const std::string& path) const; // 16-bit PCM WAV; false if the file cannot be written

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
    uint64_t id_;
};

} // namespace audio
