/*
 * Turns the command-line arguments into one Flags value in a single left-to-right pass that ends
 * at the first error. ParseFlags matches each option by name, fetches its value through a small
 * lambda and hands numbers and sizes to ParseNumber and ParseSize, which only report success. The
 * messages are written in ParseFlags, and the error text doubles as the loop's stop signal. The
 * first argument is already read as an option, so the caller passes the list without the program's
 * name.
 */
#include "Flags.h"

#include <charconv>

namespace app
{
namespace
{
// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading space or "+", and a value too big for T. On "12x" out has already become 12, so the
// result decides, not out.
template <class T> bool ParseNumber(const std::string& text, T& out)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Splits at the first lowercase x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
// "720x2" is no number. Both limits are inclusive, 160 to 16384 wide and 120 to 16384 high. w and
// h may be written even when the answer is false.
bool ParseSize(const std::string& text, int& w, int& h)
{
    const size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}
} // namespace

// Adjacent literals join into one text. It is kept by hand, so a new option or a changed range in
// ParseFlags has to be repeated here.
const char* Usage()
{
    return "usage: kelmirad [options]\n"
           "  --help              this text\n"
           "  --version           the game's version and the versions of the libraries it runs on\n"
           "  --headless          no window and no sound; fixed 1/60 s frames\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --data-dir DIR      where saved progress and the log live\n"
           "                      (default $XDG_DATA_HOME/kelmirad or ~/.local/share/kelmirad)\n"
           "  --seed N            seed of the game's random numbers, so a run replays exactly\n"
           "  --lang CODE         the device language the game sees (ru, en, uk …)\n"
           "  --memory-mb N       the device memory the game sees, in megabytes\n"
           "  --scene INDEX       start in this scene (0 logo, 1 start menu, 2 town, 3 story reset)\n"
           "  --quiet             keep the debug log out of the terminal (it still goes to the log file)\n"
           "  --window WxH        the window's size (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 switches)\n"
           "  --screen WxH        the screen size the game lays out for, also headless\n"
           "  --script FILE       play the game from a script (see the README)\n"
           "  --offline           no network for web requests and the ad networks\n"
           "  --stats             print the frame figures once a second (F3 shows them on screen)\n"
           "  --net-probe H:P     the address whose answer tells the ad networks the device is online\n"
           "                      (default connectivitycheck.gstatic.com:80; headless or scripted: none, no network)\n"
           "  --dump-sounds DIR   write every synthesised sound as a WAV file into DIR and quit\n"
           "  --draw-map FILE     draw the town's map from its content as a PNG and quit\n";
}

// A repeated option overwrites its earlier value, so "--frames 5 --frames 9" leaves 9.
Flags ParseFlags(const std::vector<std::string>& args)
{
    Flags f;
    // Moves i onto the value, so that the loop's own step then passes it and does not read it as
    // an option. The pointer refers into args; null means the error is already set.
    auto value = [&](size_t& i, const std::string& flag) -> const std::string*
    {
        if (i + 1 >= args.size())
        {
            f.error = flag + " needs a value";
            return nullptr;
        }
        // The next argument is taken whatever it looks like, so the -5 of "--frames -5" reaches
        // the range check.
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && f.error.empty(); ++i)
    {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h")
            f.help = true;
        else if (a == "--version")
            f.version = true;
        else if (a == "--headless")
            f.config.headless = true;
        else if (a == "--quiet")
            f.config.quietLog = true;
        else if (a == "--frames")
        {
            // A missing value makes v null and skips the check, which keeps the "needs a value"
            // message. Zero frames are accepted.
            if ((v = value(i, a)) && (!ParseNumber(*v, f.config.frames) || f.config.frames < 0))
                f.error = "--frames wants a whole number of frames, not '" + *v + "'";
        }
        else if (a == "--seconds")
        {
            if ((v = value(i, a)) && (!ParseNumber(*v, f.config.seconds) || f.config.seconds < 0))
                f.error = "--seconds wants a number of seconds, not '" + *v + "'";
        }
        else if (a == "--data-dir")
        {
            if ((v = value(i, a))) f.config.dataDir = *v;
        }
        else if (a == "--seed")
        {
            if ((v = value(i, a)) && !ParseNumber(*v, f.config.seed))
                f.error = "--seed wants a whole number, not '" + *v + "'";
            // Records that a seed was asked for, which the number alone cannot show.
            f.config.seedGiven = true;
        }
        else if (a == "--lang")
        {
            if ((v = value(i, a))) f.config.language = *v;
        }
        else if (a == "--memory-mb")
        {
            if ((v = value(i, a)) && (!ParseNumber(*v, f.config.memoryMB) || f.config.memoryMB <= 0))
                f.error = "--memory-mb wants a positive number of megabytes, not '" + *v + "'";
        }
        else if (a == "--scene")
        {
            // The range 0 to 3 matches the four scenes listed in Usage.
            if ((v = value(i, a)) &&
                (!ParseNumber(*v, f.config.firstScene) || f.config.firstScene < 0 || f.config.firstScene > 3))
                f.error = "--scene wants a build index from 0 to 3, not '" + *v + "'";
        }
        else if (a == "--window")
        {
            if ((v = value(i, a)) && !ParseSize(*v, f.config.windowWidth, f.config.windowHeight))
                f.error = "--window wants WIDTHxHEIGHT such as 1280x720, not '" + *v + "'";
        }
        else if (a == "--screen")
        {
            if ((v = value(i, a)) && !ParseSize(*v, f.config.screenWidth, f.config.screenHeight))
                f.error = "--screen wants WIDTHxHEIGHT such as 1920x1080, not '" + *v + "'";
        }
        else if (a == "--fullscreen")
            f.config.fullscreen = true;
        else if (a == "--offline")
            f.config.offline = true;
        else if (a == "--stats")
            f.printStats = true;
        else if (a == "--net-probe")
        {
            if ((v = value(i, a)))
            {
                // Only the presence of a colon is checked here; host and port are stored unparsed
                // as one text.
                f.netProbe = *v;
                f.netProbeGiven = true;
                if (v->find(':') == std::string::npos) f.error = "--net-probe wants HOST:PORT, not '" + *v + "'";
            }
        }
        else if (a == "--script")
        {
            if ((v = value(i, a))) f.config.script = *v;
        }
        else if (a == "--dump-sounds")
        {
            if ((v = value(i, a))) f.config.dumpSoundsDir = *v;
        }
        else if (a == "--draw-map")
        {
            if ((v = value(i, a))) f.drawMap = *v;
        }
        else
            f.error = "unknown option '" + a + "'";
    }
    // Options before a bad one have already been applied, so error has to be looked at before the
    // rest is used.
    return f;
}

} // namespace app
