/*
 * Parses a scenario script into a list of checked commands without running any of them.
 * ParseScript cuts the text into lines and passes each one with content to ParseLine, which splits
 * it into tokens, looks up the verb and fills a ScriptCommand according to that verb's rules. The
 * helpers report trouble by throwing LineError, which ParseScript catches and turns into a
 * ScriptError with the line number. Two tables built on first use map command words to verbs and
 * key names to codes.
 */
#include "ScriptCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

namespace app
{
namespace
{
struct Token
{
    std::string text;
    size_t start; // offset of the token in its line, quote included
    // Tells "&" in quotes, an ordinary word, from a bare & that asks for background running.
    bool quoted;
};

// Carries no line number, because the helpers that throw it do not know theirs; ParseScript adds
// it.
struct LineError
{
    std::string message;
};

// Newline is absent because ParseScript has already split on it. The '\r' lets files with Windows
// line ends parse the same way.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a view into the same characters, so the result lives only as long as the text behind s.
// A text of spaces alone becomes empty.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads a double-quoted token starting at line[i] == '"'; \" and \\ stand for themselves.
std::string ReadQuoted(std::string_view line, size_t& i)
{
    std::string out;
    for (++i; i < line.size(); ++i)
    {
        const char c = line[i];
        // A backslash before another character is kept as written, so "a\b" keeps its backslash
        // while "a\"b" yields a"b.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            out += line[++i];
        else if (c == '"')
        {
            // Leaves i just past the closing quote, where Tokenize checks what follows.
            ++i;
            return out;
        }
        else
            out += c;
    }
    throw LineError{"a quote is not closed"};
}

// Free text passes through here too, so a word in it that begins with a quote must also close it.
std::vector<Token> Tokenize(std::string_view line)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size())
    {
        if (IsSpace(line[i]))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        if (line[i] == '"')
        {
            std::string t = ReadQuoted(line, i);
            // Refuses "a"b, which could otherwise be read as one word or as two.
            if (i < line.size() && !IsSpace(line[i])) throw LineError{"a quoted word must end at a space"};
            out.push_back({std::move(t), start, true});
            continue;
        }
        // A quote inside a bare word is an ordinary character: a"b stays one token.
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        out.push_back({std::string(line.substr(start, i - start)), start, false});
    }
    return out;
}

// Everything from token `from` to the end of the line: free text keeps its inner spaces, and one
// quoted word stands for exactly what is inside the quotes (so "" is the empty text).
std::string RestOfLine(std::string_view line, const std::vector<Token>& tokens, size_t from)
{
    // With several words left, quotes are kept as typed: "a" b gives all five characters. The
    // caller must make sure that token `from` exists, and line must be the same view that was
    // tokenized, or the offsets do not fit.
    if (tokens.size() == from + 1 && tokens[from].quoted) return tokens[from].text;
    return std::string(Trim(line.substr(tokens[from].start)));
}

// std::from_chars takes no leading "+", so it is dropped first; a lone "+" is then empty and
// fails. Leftover characters fail too, which is why 3.5 is no whole number.
template <class T> bool ParseWhole(std::string_view text, T& out)
{
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// std::from_chars also reads "inf" and "nan", hence the finite check. 1e39 fits a double but is
// refused as beyond a float.
double Number(const std::string& text, const char* what)
{
    double v = 0.0;
    // the game keeps its numbers as floats: one beyond a float's range would come back as null
    if (!ParseWhole(text, v) || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw LineError{std::string(what) + " wants a number, not '" + text + "'"};
    return v;
}

long long WholeNumber(const std::string& text, const char* what)
{
    long long v = 0;
    if (!ParseWhole(text, v))
        throw LineError{std::string(what) + " wants a whole number, not '" + text + "'"};
    return v;
}

// 24 * 3600 * 60 = 5184000 frames, at 60 frames a second.
constexpr long long kMaxFrames = 24LL * 3600 * 60; // a day of headless frames, as wait allows a day

// Both ends are allowed, 0 and 86400. Number has already refused NaN, which would slip through
// both comparisons.
double Seconds(const std::string& text, const char* what)
{
    const double s = Number(text, what);
    if (s < 0.0) throw LineError{std::string(what) + " cannot be negative ('" + text + "')"};
    if (s > 24.0 * 3600.0) throw LineError{std::string(what) + " is more than a day ('" + text + "')"};
    return s;
}

// Words are matched exactly, so "Wait" is unknown. A new command needs its entry here as well as
// its Verb and its case in ParseLine.
const std::map<std::string, Verb, std::less<>>& Verbs()
{
    static const std::map<std::string, Verb, std::less<>> verbs = {
        {"wait", Verb::Wait},
        {"frames", Verb::Frames},
        {"scene", Verb::Scene},
        {"press", Verb::Press},
        {"hold", Verb::Hold},
        {"type", Verb::Type},
        {"slide", Verb::Slide},
        {"joystick", Verb::Joystick},
        {"key", Verb::Key},
        {"drag", Verb::Drag},
        {"setpref", Verb::SetPref},
        {"delpref", Verb::DelPref},
        {"dumpprefs", Verb::DumpPrefs},
        {"dump", Verb::Dump},
        {"teleport", Verb::Teleport},
        {"call", Verb::Call},
        {"shared", Verb::Shared},
        {"log", Verb::Log},
        {"expect-log", Verb::ExpectLog},
        {"screenshot", Verb::Screenshot},
        {"stats", Verb::Stats},
        {"quit", Verb::Quit},
    };
    return verbs;
}

const std::map<std::string, int, std::less<>>& Keys()
{
    // USB usage codes, the numbering of the interface's Key
    static const std::map<std::string, int, std::less<>> keys = []
    {
        std::map<std::string, int, std::less<>> k;
        // a is 4 and z is 29.
        for (int i = 0; i < 26; ++i)
            k[std::string(1, static_cast<char>('a' + i))] = 4 + i;
        // 1 to 9 take 30 to 38; 0 follows 9 at 39 and so needs its own line.
        for (int i = 1; i <= 9; ++i)
            k[std::to_string(i)] = 29 + i;
        k["0"] = 39;
        // f1 is 58 and f12 is 69.
        for (int i = 1; i <= 12; ++i)
            k["f" + std::to_string(i)] = 57 + i;
        k["return"] = k["enter"] = 40;
        k["escape"] = k["esc"] = 41;
        k["backspace"] = 42;
        k["tab"] = 43;
        k["space"] = 44;
        k["delete"] = 76;
        k["right"] = 79;
        k["left"] = 80;
        k["down"] = 81;
        k["up"] = 82;
        // A modifier named without a side means the left one.
        k["lctrl"] = k["ctrl"] = 224;
        k["lshift"] = k["shift"] = 225;
        k["lalt"] = k["alt"] = 226;
        k["rctrl"] = 228;
        k["rshift"] = 229;
        k["ralt"] = 230;
        return k;
    }();
    return keys;
}

// The command word is t[0] and is not counted. For timed inputs TakeBackground must run first, or
// the "&" would count as an argument.
void WantCount(const ScriptCommand& c, const std::vector<Token>& t, size_t least, size_t most,
               const char* usage)
{
    const size_t args = t.size() - 1;
    if (args < least || args > most) throw LineError{c.word + " wants " + usage};
}

// Timed inputs may end in "&" to run while the script goes on.
void TakeBackground(ScriptCommand& c, std::vector<Token>& t)
{
    // The "&" has to stand apart: in "5&" it stays part of the word, which then fails as a number.
    if (!t.empty() && !t.back().quoted && t.back().text == "&")
    {
        c.background = true;
        t.pop_back();
    }
}

// Expects a trimmed line that is not blank, which guarantees a first token. Each case checks the
// word count before it reads a token by index, since the lambdas below do not check bounds.
ScriptCommand ParseLine(std::string_view line, int lineNumber)
{
    std::vector<Token> t = Tokenize(line);
    ScriptCommand c;
    c.line = lineNumber;
    c.word = t.front().text;
    auto verb = Verbs().find(c.word);
    // A quoted command word is refused even when it is spelled correctly.
    if (t.front().quoted || verb == Verbs().end()) throw LineError{"unknown command '" + c.word + "'"};
    c.verb = verb->second;
    auto text = [&](size_t i) { c.texts.push_back(t[i].text); };
    auto number = [&](size_t i, const char* what) { c.numbers.push_back(Number(t[i].text, what)); };
    auto seconds = [&](size_t i) { c.numbers.push_back(Seconds(t[i].text, "SECONDS")); };

    switch (c.verb)
    {
    case Verb::Wait:
        WantCount(c, t, 1, 1, "SECONDS");
        seconds(1);
        break;
    case Verb::Frames:
        WantCount(c, t, 1, 1, "a number of frames N");
        c.count = WholeNumber(t[1].text, "frames");
        if (c.count < 0) throw LineError{"frames cannot be negative ('" + t[1].text + "')"};
        if (c.count > kMaxFrames) throw LineError{"frames is more than a day ('" + t[1].text + "')"};
        break;
    case Verb::Scene:
        WantCount(c, t, 1, 1, "a build index");
        c.count = WholeNumber(t[1].text, "scene");
        // Bounded so that the index fits an int; whether such a scene exists is not checked here.
        if (c.count < 0 || c.count > INT_MAX)
            throw LineError{"scene wants a build index, not '" + t[1].text + "'"};
        break;
    case Verb::Press:
    case Verb::Dump:
    case Verb::Shared:
    case Verb::DelPref:
        WantCount(c, t, 1, 1, c.verb == Verb::Shared ? "NAME" : c.verb == Verb::DelPref ? "KEY" : "PATH");
        text(1);
        break;
    case Verb::Hold:
        TakeBackground(c, t);
        WantCount(c, t, 2, 2, "PATH SECONDS");
        text(1);
        seconds(2);
        break;
    case Verb::Type:
        // PATH and at least one word of text. Writing "" as the text counts as a word and stores
        // the empty text.
        if (t.size() < 3) throw LineError{"type wants PATH TEXT"};
        text(1);
        c.texts.push_back(RestOfLine(line, t, 2));
        break;
    case Verb::Slide:
        WantCount(c, t, 2, 2, "PATH VALUE");
        text(1);
        number(2, "VALUE");
        break;
    case Verb::Joystick:
        TakeBackground(c, t);
        WantCount(c, t, 3, 3, "X Y SECONDS");
        number(1, "X");
        number(2, "Y");
        seconds(3);
        // Each axis is limited by itself, so X 1 with Y 1 passes.
        if (std::abs(c.numbers[0]) > 1.0 || std::abs(c.numbers[1]) > 1.0)
            throw LineError{"joystick X and Y lie in -1..1"};
        break;
    case Verb::Key:
    {
        TakeBackground(c, t);
        WantCount(c, t, 2, 2, "NAME SECONDS");
        text(1);
        // The name is stored as typed, while the code found for it, whatever its letter case, goes
        // into keyCode.
        const auto code = KeyCodeForName(t[1].text);
        if (!code) throw LineError{"unknown key '" + t[1].text + "' (keys: " + KeyNames() + ")"};
        c.keyCode = *code;
        seconds(2);
        break;
    }
    case Verb::Drag:
        TakeBackground(c, t);
        WantCount(c, t, 3, 3, "DX DY SECONDS");
        number(1, "DX");
        number(2, "DY");
        seconds(3);
        break;
    case Verb::SetPref:
    {
        // The count is checked before the kind is known, because the string branch reads token 3
        // at once. The key becomes texts[0].
        if (t.size() < 4) throw LineError{"setpref wants int|float|string KEY VALUE"};
        const std::string& kind = t[1].text;
        text(2);
        if (kind == "string")
        {
            c.prefKind = engine::PrefKind::String;
            // The value may hold several words: "setpref string name Big Town" stores Big Town as
            // texts[1].
            c.texts.push_back(RestOfLine(line, t, 3));
            break;
        }
        // Numbers are a single word, so here the count must be exact.
        WantCount(c, t, 3, 3, "int|float|string KEY VALUE");
        if (kind == "int")
        {
            c.prefKind = engine::PrefKind::Int;
            long long v = WholeNumber(t[3].text, "setpref int");
            // Parsed as long long first so that a value such as 3000000000 gets this message and
            // is not cut down by the cast.
            if (v < INT_MIN || v > INT_MAX) throw LineError{"'" + t[3].text + "' does not fit a saved int"};
            c.prefInt = static_cast<int>(v);
        }
        else if (kind == "float")
        {
            c.prefKind = engine::PrefKind::Float;
            number(3, "setpref float");
        }
        else
            throw LineError{"setpref wants the kind int, float or string, not '" + kind + "'"};
        break;
    }
    case Verb::Teleport:
        WantCount(c, t, 4, 5, "PATH X Y Z [YAW]");
        text(1);
        number(2, "X");
        number(3, "Y");
        number(4, "Z");
        // Six tokens are the command word and five arguments. Without YAW numbers holds three
        // entries, with it four.
        if (t.size() == 6) number(5, "YAW");
        break;
    case Verb::Call:
        if (t.size() < 4) throw LineError{"call wants PATH COMPONENT OPERATION [ARG]"};
        text(1);
        text(2);
        text(3);
        // An omitted ARG leaves three texts, while "" adds a fourth, empty one, so the two can be
        // told apart.
        if (t.size() > 4) c.texts.push_back(RestOfLine(line, t, 4));
        break;
    case Verb::ExpectLog:
        if (t.size() < 2) throw LineError{"expect-log wants the TEXT to look for"};
        c.texts.push_back(RestOfLine(line, t, 1));
        // Catches a quoted "" too, which passes the word count above.
        if (c.texts.back().empty()) throw LineError{"expect-log wants the TEXT to look for"};
        break;
    case Verb::Screenshot:
    {
        WantCount(c, t, 1, 1, "FILE.png");
        text(1);
        std::string lower = c.texts[0];
        // Only this copy is lowered for the test; texts[0] keeps the name as written. At least one
        // character must precede the ending, so ".png" alone is refused and "a.PNG" passes.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (lower.size() < 5 || lower.compare(lower.size() - 4, 4, ".png") != 0)
            throw LineError{"screenshot wants a file name ending in .png, not '" + c.texts[0] + "'"};
        break;
    }
    case Verb::DumpPrefs:
    case Verb::Log:
    case Verb::Stats:
    case Verb::Quit:
        WantCount(c, t, 0, 0, "nothing after it");
        break;
    }
    return c;
}
} // namespace

// Stops at the first bad line and keeps the commands read before it, so the caller must check
// error before running anything.
ParsedScript ParseScript(std::string_view text)
{
    ParsedScript out;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0)
    {
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // file.
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Must go before the trim, which would not remove it and would leave it stuck to the first
        // command word.
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3); // a BOM
        const std::string_view body = Trim(line);
        // "#" starts a comment only at the beginning of a line; after a command it is an ordinary
        // word.
        if (body.empty() || body.front() == '#') continue;
        try
        {
            out.commands.push_back(ParseLine(body, lineNumber));
        }
        catch (const LineError& e)
        {
            out.error = ScriptError{lineNumber, e.message};
            return out;
        }
    }
    return out;
}

// Lowers a copy before the lookup, so "F1" and "f1" are the same key. The unsigned char parameter
// matters because std::tolower is undefined for negative values.
std::optional<int> KeyCodeForName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto it = Keys().find(lower);
    if (it == Keys().end()) return std::nullopt;
    return it->second;
}

// Written by hand and not taken from Keys(), so a new key needs adding in both. Aliases such as
// enter, esc and lshift work but are not listed.
std::string KeyNames()
{
    return "a-z, 0-9, f1-f12, space, return, escape, backspace, tab, delete, left, right, up, down, "
           "shift, ctrl, alt, rshift, rctrl, ralt";
}

} // namespace app
