#include "platform/audio/Clips.h"

#include "platform/audio/Recipes.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

#include "SoundRecipesHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unistd.h>

namespace audio
{
namespace
{
struct Recipe
{
    std::string name;
    bool loop;
    std::function<recipes::Made()> make;
};

const std::vector<Recipe>& Book()
{
    using namespace recipes;
    static const std::vector<Recipe> book = []
    {
        std::vector<Recipe> b = {
            {"button_click", false, ButtonClick},
            {"prompt_bell", false, PromptBell},
            {"coin_ring", false, CoinRing},
            {"purchase", false, Purchase},
            {"install", false, Install},
            {"painting", false, Painting},
            {"mission_complete", false, MissionComplete},
            {"horn", false, [] { return Horn(false); }},
            {"horn_hold", true, [] { return Horn(true); }},
            {"car_door_open", false, [] { return CarDoor(true); }},
            {"car_door_close", false, [] { return CarDoor(false); }},
            {"car_engine", true, CarEngine},
            {"nitro", false, Nitro},
            {"garage_door_motor", false, GarageDoorMotor},
        };
        for (const char* surface : {"stone", "grass", "floor"})
            for (int v = 1; v <= 3; ++v)
                b.push_back({std::string("step_") + surface + "_" + std::to_string(v), false,
                             [surface, v] { return Footstep(surface, v); }});
        b.push_back({"train_running", true, TrainRunning});
        b.push_back({"train_braking_starting", false, TrainBrakingStarting});
        b.push_back({"sea_waves", true, SeaWaves});
        for (int v = 1; v <= 4; ++v)
            b.push_back({"death_cry_" + std::to_string(v), false, [v] { return DeathCry(v); }});
        for (const char* kind : {"metal", "wood", "plastic", "car"})
            b.push_back({std::string("crash_") + kind, false, [kind] { return Crash(kind); }});
        return b;
    }();
    return book;
}

const Recipe* Find(std::string_view name)
{
    for (const Recipe& r : Book())
        if (r.name == name) return &r;
    return nullptr;
}

// A lopsided wave (a horn's buzz, an exhaust pulse) leaves the clip off centre, which wastes
// loudness and thumps where it starts. Loops lose their mean (that keeps them seamless); other
// clips pass a gentle high-pass. The peak stays where the recipe put it.
void RemoveOffset(synth::Buffer& b, bool loop)
{
    float before = 0.0f;
    for (float s : b)
        before = std::max(before, std::fabs(s));
    if (loop)
    {
        double mean = 0.0;
        for (float s : b)
            mean += s;
        mean /= static_cast<double>(std::max<size_t>(1, b.size()));
        for (float& s : b)
            s -= static_cast<float>(mean);
    }
    else
    {
        float x1 = 0.0f, y1 = 0.0f;
        for (float& s : b)
        {
            const float y = s - x1 + 0.997f * y1; // about 10 Hz at 22 kHz
            x1 = s;
            y1 = y;
            s = y;
        }
    }
    synth::Normalize(b, before);
}

// Made clips are kept on disk under the data directory, one file each, so a launch reads them
// instead of synthesising them again. A file names the recipe it came from by a hash of the
// recipes' sources (made at build time), the clip's name and loop flag, and the file layout's
// version: a changed recipe, a new build with other recipes or an old layout all miss, and the
// clip is made again and the file rewritten. A short, foreign or damaged file is never trusted.
constexpr char kClipMagic[8] = {'K', 'E', 'L', 'C', 'L', 'I', 'P', '\0'};
constexpr uint32_t kClipFormat = 1;

struct ClipFileHeader
{
    char magic[8];
    uint32_t format;
    uint32_t rate;
    uint64_t recipe;
    uint64_t count;
};

uint64_t RecipeKey(const Recipe& r)
{
    uint64_t h = 1469598103934665603ull; // FNV-1a
    auto mix = [&h](std::string_view text)
    {
        for (unsigned char c : text)
        {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff; // keeps "ab"+"c" apart from "a"+"bc"
        h *= 1099511628211ull;
    };
    mix(kSoundRecipesHash);
    mix(r.name);
    mix(r.loop ? "loop" : "once");
    return h;
}

std::filesystem::path CacheFile(const Recipe& r)
{
    const std::string& dir = engine::Application::dataDir();
    if (dir.empty()) return {};
    return std::filesystem::path(dir) / "sound-cache" / (r.name + ".clip");
}

Clip LoadCached(const Recipe& r)
{
    const std::filesystem::path path = CacheFile(r);
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    ClipFileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kClipMagic, sizeof kClipMagic) != 0 || h.format != kClipFormat ||
        h.recipe != RecipeKey(r) || h.rate < 1000 || h.rate > 192000 || h.count > (64ull << 20))
        return nullptr;
    std::vector<int16_t> pcm(static_cast<size_t>(h.count));
    if (!in.read(reinterpret_cast<char*>(pcm.data()),
                 static_cast<std::streamsize>(pcm.size() * sizeof(int16_t))))
        return nullptr;
    if (in.peek() != std::char_traits<char>::eof()) return nullptr; // longer than it says: not ours
    return std::make_shared<AudioClip>(r.name, 1, static_cast<int>(h.rate), std::move(pcm));
}

void StoreCached(const Recipe& r, const AudioClip& c)
{
    const std::filesystem::path path = CacheFile(r);
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // written beside and renamed into place, so a crash mid-write leaves no half file behind
    const std::filesystem::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ClipFileHeader h{};
        std::memcpy(h.magic, kClipMagic, sizeof kClipMagic);
        h.format = kClipFormat;
        h.rate = static_cast<uint32_t>(c.sampleRate());
        h.recipe = RecipeKey(r);
        h.count = c.samples().size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(c.samples().data()),
                  static_cast<std::streamsize>(c.samples().size() * sizeof(int16_t)));
        if (!out.good())
        {
            out.close();
            std::filesystem::remove(tmp, ec);
            return; // a full disk only costs the next launch the synthesis
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

std::mutex cacheMutex;
std::map<std::string, Clip, std::less<>>& Cache()
{
    static std::map<std::string, Clip, std::less<>> cache;
    return cache;
}
} // namespace

Clip Clips::get(std::string_view name)
{
    std::lock_guard lock(cacheMutex);
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const Recipe* r = Find(name);
    if (!r)
    {
        engine::Debug::LogWarning("sound: no clip named '" + std::string(name) + "'");
        return nullptr;
    }
    Clip c = LoadCached(*r);
    if (!c)
    {
        recipes::Made m = r->make();
        RemoveOffset(m.samples, r->loop);
        c = AudioClip::FromFloat(r->name, 1, m.rate, m.samples);
        StoreCached(*r, *c);
    }
    cache.emplace(r->name, c);
    return c;
}

std::vector<Clip> Clips::numbered(std::string_view stem)
{
    std::vector<Clip> out;
    for (int i = 1;; ++i)
    {
        const std::string n = std::string(stem) + "_" + std::to_string(i);
        if (!Find(n)) break;
        out.push_back(get(n));
    }
    return out;
}

const std::vector<std::string>& Clips::names()
{
    static const std::vector<std::string> list = []
    {
        std::vector<std::string> n;
        for (const Recipe& r : Book())
            n.push_back(r.name);
        return n;
    }();
    return list;
}

void Clips::ForgetMade()
{
    std::lock_guard lock(cacheMutex);
    Cache().clear();
}

void Clips::PrepareAll()
{
    for (const std::string& name : names())
        get(name);
}

bool Clips::isLoop(std::string_view name)
{
    const Recipe* r = Find(name);
    return r && r->loop;
}

bool Clips::DumpAll(const std::string& dir, std::string& report)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
    {
        report += "cannot create the folder " + dir + "\n";
        return false;
    }
    bool ok = true;
    for (const std::string& name : names())
    {
        const Clip c = get(name);
        const std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        char line[512];
        if (c->writeWav(path))
            std::snprintf(line, sizeof line, "%s  %.2f s  %d Hz  peak %.2f\n", path.c_str(), c->length(),
                          c->sampleRate(), c->peak());
        else
        {
            std::snprintf(line, sizeof line, "cannot write %s\n", path.c_str());
            ok = false;
        }
        report += line;
    }
    return ok;
}

} // namespace audio
