// UTF-8 helpers for typed text: character counts, cutting at a character boundary, dropping
// malformed bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui
{

size_t Utf8Length(std::string_view s); // characters, not bytes
std::string Utf8Clean(std::string_view s,
                      bool singleLine = true); // malformed bytes and control characters dropped
std::string Utf8Truncate(std::string_view s, size_t maxChars); // the first maxChars characters
void Utf8PopBack(std::string& s);                              // removes the last character
std::u32string Utf8Decode(std::string_view s);                 // the characters; malformed bytes dropped
std::string Utf8Encode(char32_t c);                            // one character as UTF-8

} // namespace ui
