/*
 * Checks, cuts and converts UTF-8 held in byte strings. Cleaning and decoding walk the text
 * through one shared validator and step over a single byte wherever it reports no sequence.
 * Counting, truncating and removing the last character don't validate; they only tell lead bytes
 * from continuation bytes (10xxxxxx), so their results are exact for text that is already well
 * formed.
 */
#include "platform/ui/Utf8.h"

namespace ui
{
namespace
{
// Length of the well-formed sequence starting at s[i], or 0.
size_t SequenceAt(std::string_view s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned cp;
    if (b < 0x80) return 1;
    // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2 and the
    // overlong test below needs no two-byte case.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, cp = b & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text counts as malformed; this also keeps s[i + k] in
    // range.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
    {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // overlong forms, surrogates and values past U+10FFFF are not text
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}
} // namespace

size_t Utf8Length(std::string_view s)
{
    size_t count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Utf8Clean(std::string_view s, bool singleLine)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        const size_t n = SequenceAt(s, i);
        if (n == 0)
        {
            // Skipping one byte, not the length the lead byte promised, keeps a good character
            // that follows: E2 41 loses E2 and keeps "A".
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        const bool control = n == 1 && (b < 0x20 || b == 0x7F);
        if (!control || (!singleLine && b == '\n')) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string Utf8Truncate(std::string_view s, size_t maxChars)
{
    size_t count = 0;
    // The cut falls on the lead byte of character maxChars + 1. With maxChars 2, "aбв" is cut at
    // byte 3, where "в" starts.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == maxChars)
            return std::string(s.substr(0, i));
    return std::string(s);
}

void Utf8PopBack(std::string& s)
{
    // Continuation bytes come off until a lead or ASCII byte has gone too; an empty string stays
    // as it is.
    while (!s.empty())
    {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

std::u32string Utf8Decode(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();)
    {
        const size_t n = SequenceAt(s, i);
        if (n == 0)
        {
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        // SequenceAt has already checked the bytes, so the bits are gathered without further
        // tests.
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Expects a valid code point, as nothing is checked here. U+0416 becomes D0 96.
std::string Utf8Encode(char32_t c)
{
    std::string out;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace ui
