#include "platform/ui/Fonts.h"

#include "platform/engine/Debug.h"

#include <imgui.h>

#include <filesystem>
#include <future>
#include <memory>
#include <mutex>

#ifndef KEL_FONT_DIR
#define KEL_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace ui::fonts
{
namespace
{
// Sizes baked into the atlas; text between them is drawn from the next larger one.
constexpr float kSizes[] = {22.0f, 44.0f, 88.0f};
constexpr int kSizeCount = 3;

// Latin with its supplement and Extended-A and -B (Polish, Czech, Baltic, Turkish, Romanian … names),
// Greek, Cyrillic (Ukrainian and Belarusian letters too), dashes, quotes, the ellipsis, numero, and
// the rouble and euro signs.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x045F, 0x0490, 0x0491, 0x2010, 0x2027,
                           0x2030, 0x203A, 0x20AC, 0x20AC, 0x20BD, 0x20BD, 0x2116, 0x2116, 0};

struct Fonts
{
    ImFontAtlas atlas;
    ImFont* fonts[2][kSizeCount] = {};
    bool dejavu = false;

    Fonts()
    {
        const std::string dir = KEL_FONT_DIR;
        const std::string files[2] = {dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf"};
        dejavu = std::filesystem::exists(files[0]) && std::filesystem::exists(files[1]);
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < kSizeCount; ++i)
            {
                ImFontConfig cfg;
                cfg.OversampleH = i == 0 ? 2 : 1; // the small size is the one read at a glance
                cfg.OversampleV = 1;
                cfg.PixelSnapH = false;
                if (dejavu)
                    fonts[b][i] = atlas.AddFontFromFileTTF(files[b].c_str(), kSizes[i], &cfg, kRanges);
                else
                {
                    cfg.SizePixels = kSizes[i];
                    fonts[b][i] = atlas.AddFontDefault(&cfg);
                }
            }
        atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        atlas.TexDesiredWidth = 2048;
        atlas.Build();
    }
};

// The atlas takes a noticeable part of a launch to bake, so the game may start it on a worker
// thread while the scene loads; the first text to be measured or drawn waits for it.
struct Baking
{
    std::once_flag started;
    std::future<std::unique_ptr<Fonts>> ready;
};

Baking& Bakery()
{
    static Baking b;
    return b;
}

void Start(std::launch how)
{
    Baking& b = Bakery();
    std::call_once(b.started, [&] { b.ready = std::async(how, [] { return std::make_unique<Fonts>(); }); });
}

Fonts& Get()
{
    static const std::unique_ptr<Fonts> f = []
    {
        Start(std::launch::deferred); // nobody baked ahead: bake now, here
        std::unique_ptr<Fonts> baked = Bakery().ready.get();
        // said here, on the game's thread, whichever thread baked
        if (!baked->dejavu)
            engine::Debug::LogWarning(std::string("ui: DejaVu fonts not found in ") + KEL_FONT_DIR +
                                      ", Cyrillic text will not show");
        return baked;
    }();
    return *f;
}
} // namespace

void BakeAhead()
{
    Start(std::launch::async);
}

ImFontAtlas& Atlas()
{
    return Get().atlas;
}
bool HaveDejaVu()
{
    return Get().dejavu;
}
bool CanDraw(char32_t c)
{
    if (c < 0x20 || c > 0xFFFF) return false;
    // Both weights are baked from the same ranges; a glyph in the regular one is in the bold.
    const ImFont* f = Get().fonts[0][0];
    return f && f->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

ImFont* Reference(bool bold)
{
    return Get().fonts[bold ? 1 : 0][kSizeCount - 1];
}

ImFont* Pick(bool bold, float pixelSize)
{
    Fonts& f = Get();
    for (int i = 0; i < kSizeCount; ++i)
        if (pixelSize <= kSizes[i] * 1.1f) return f.fonts[bold ? 1 : 0][i];
    return f.fonts[bold ? 1 : 0][kSizeCount - 1];
}

} // namespace ui::fonts
