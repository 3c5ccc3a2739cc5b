#include "platform/audio/AudioClip.h"

#include "platform/audio/Device.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace audio
{
namespace
{
std::atomic<uint64_t> nextId{1};

void PutLE(std::FILE* f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}
} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)), id_(nextId++)
{
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

AudioClip::~AudioClip()
{
    detail::Device::Get().forgetClip(id_);
}

Clip AudioClip::FromFloat(std::string name, int channels, int sampleRate, const std::vector<float>& samples)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(pcm));
}

float AudioClip::length() const
{
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

float AudioClip::sample(size_t frame, int channel) const
{
    const size_t i =
        frame * static_cast<size_t>(channels_) + static_cast<size_t>(std::clamp(channel, 0, channels_ - 1));
    return i < samples_.size() ? samples_[i] / 32767.0f : 0.0f;
}

float AudioClip::peak() const
{
    int m = 0;
    for (int16_t s : samples_)
        m = std::max(m, std::abs(static_cast<int>(s)));
    return m / 32767.0f;
}

float AudioClip::rms(float fromSeconds, float toSeconds) const
{
    const size_t a = static_cast<size_t>(std::max(0.0f, fromSeconds) * sampleRate_) * channels_;
    const size_t b =
        std::min(samples_.size(), static_cast<size_t>(std::max(0.0f, toSeconds) * sampleRate_) * channels_);
    if (b <= a) return 0.0f;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i)
    {
        const double v = samples_[i] / 32767.0;
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

bool AudioClip::writeWav(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLE(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLE(f, 16, 4);
    PutLE(f, 1, 2); // PCM
    PutLE(f, static_cast<uint32_t>(channels_), 2);
    PutLE(f, static_cast<uint32_t>(sampleRate_), 4);
    PutLE(f, static_cast<uint32_t>(sampleRate_ * channels_ * 2), 4);
    PutLE(f, static_cast<uint32_t>(channels_ * 2), 2);
    PutLE(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLE(f, dataBytes, 4);
    for (int16_t s : samples_)
        PutLE(f, static_cast<uint16_t>(s), 2);
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace audio
