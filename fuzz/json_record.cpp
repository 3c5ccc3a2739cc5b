// The JSON record reader on whatever a web service might send: any bytes, read into a record of
// string fields the way the country check reads a geolocation answer. A readable object must
// fill each field with a value that was in the text; an unreadable one must leave the record
// exactly as it was.
#include "platform/net/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
struct Answer
{
    std::string country, countryCode, continent, status, query;
};
const net::JsonField<Answer> kFields[] = {{"country", &Answer::country},
                                          {"countryCode", &Answer::countryCode},
                                          {"continent", &Answer::continent},
                                          {"status", &Answer::status},
                                          {"query", &Answer::query}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Answer before{"a", "b", "c", "d", "e"};
    Answer a = before;
    std::string error;
    if (net::FromJson(text, a, kFields, &error))
    {
        // a field's value comes from the text, so it is never longer than the text
        for (const net::JsonField<Answer>& f : kFields)
            if ((a.*f.member).size() > size) std::abort();
    }
    else
    {
        if (error.empty()) std::abort(); // a refusal always says why
        for (const net::JsonField<Answer>& f : kFields)
            if (a.*f.member != before.*f.member) std::abort();
    }
    return 0;
}
