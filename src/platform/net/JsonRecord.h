// Reading a JSON answer into a plain record of strings: each field is filled from the key of its
// name in one JSON object. A key the answer lacks, or whose value is not a string, leaves its
// field empty; keys the record lacks are passed over.
//
//   const net::JsonField<Country> fields[] = {{"country", &Country::country}, …};
//   Country c;
//   if (net::FromJson(body, c, fields, &error)) …
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net
{

template <class R> struct JsonField
{
    const char* key;
    std::string R::*member;
};

using JsonTargets = std::vector<std::pair<std::string_view, std::string*>>; // key, field

// Fills every target from text, which must be one JSON object. False (and error says why) when it
// is not; the targets are then left as they were.
bool ReadJsonStrings(std::string_view text, const JsonTargets& targets, std::string* error = nullptr);

template <class R, size_t N>
bool FromJson(std::string_view text, R& record, const JsonField<R> (&fields)[N], std::string* error = nullptr)
{
    JsonTargets targets;
    targets.reserve(N);
    for (const JsonField<R>& f : fields)
        targets.emplace_back(f.key, &(record.*f.member));
    return ReadJsonStrings(text, targets, error);
}

} // namespace net
