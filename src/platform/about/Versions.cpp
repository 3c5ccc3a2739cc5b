#include "platform/about/Versions.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <DetourNavMesh.h>
#include <GL/glew.h>
#include <LinearMath/btScalar.h>
#include <SDL2/SDL.h>
#include <curl/curl.h>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <string>

namespace about
{
namespace
{
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// "2.26.5", and "2.26.5 (built with 2.24.0)" when the library found at start is not the one compiled against
std::string RunAndBuilt(const std::string& running, const std::string& built)
{
    if (running.empty()) return built.empty() ? "unknown" : "built with " + built;
    if (built.empty() || built == running) return running;
    return running + " (built with " + built + ")";
}

std::string Sdl()
{
    SDL_version linked{};
    SDL_GetVersion(&linked);
    SDL_version compiled{};
    SDL_VERSION(&compiled);
    auto text = [](const SDL_version& v)
    { return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch); };
    return RunAndBuilt(text(linked), text(compiled));
}

std::string Bullet()
{
    // Bullet reports only the version of its headers: 324 is 3.24
    const int v = btGetVersion();
    return std::to_string(v / 100) + "." + std::to_string(v % 100);
}

// OpenAL names its implementation only inside a context. A loopback device renders into memory, so
// asking never opens the player's sound card; without the loopback extension only the ALC level is known.
std::string OpenAl()
{
    ALCint major = 0, minor = 0;
    alcGetIntegerv(nullptr, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(nullptr, ALC_MINOR_VERSION, 1, &minor);
    const std::string alc = "ALC " + std::to_string(major) + "." + std::to_string(minor);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return alc;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return alc;
    ALCdevice* device = open(nullptr);
    if (!device) return alc;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 44100,
                                 0};
    std::string version;
    ALCcontext* previous = alcGetCurrentContext();
    if (ALCcontext* context = alcCreateContext(device, attributes))
    {
        if (alcMakeContextCurrent(context)) version = Text(alGetString(AL_VERSION));
        alcMakeContextCurrent(previous);
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return version.empty() ? alc : version;
}

std::string Curl()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return RunAndBuilt(info ? Text(info->version) : std::string(), LIBCURL_VERSION);
}

std::string Json()
{
    return std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) +
           "." + std::to_string(NLOHMANN_JSON_VERSION_PATCH);
}
} // namespace

std::vector<LibraryVersion> LibraryVersions()
{
    return {
        {"SDL2", Sdl()},
        {"GLEW", Text(reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)))},
        {"Bullet", Bullet()},
        {"OpenAL", OpenAl()},
        {"SQLite", RunAndBuilt(Text(sqlite3_libversion()), SQLITE_VERSION)},
        {"libcurl", Curl()},
        {"Dear ImGui", RunAndBuilt(Text(ImGui::GetVersion()), IMGUI_VERSION)},
        // Recast and Detour carry no release number; the navigation data format is what they do report
        {"Recast/Detour", "navigation mesh format " + std::to_string(DT_NAVMESH_VERSION)},
        {"nlohmann-json", Json()},
    };
}

} // namespace about
