// The JSON record reader: string fields filled by key from one JSON object.
#include "platform/net/JsonRecord.h"

#include <gtest/gtest.h>

namespace
{
// The record these tests fill: three plain strings, so a field can be told apart as filled,
// emptied or left alone.
struct Answer
{
    std::string country, countryCode, continent;
};
// Ties each JSON key to a pointer to member, which is how FromJson reaches a string inside
// whatever Answer it is given. Both suites share this table. Other keys in a body, such as
// "status" or "lat", are passed over.
const net::JsonField<Answer> kFields[] = {
    {"country", &Answer::country}, {"countryCode", &Answer::countryCode}, {"continent", &Answer::continent}};

struct ObjectCase
{
    const char* name;
    const char* text;
    // Values stand in the order of Answer's members, country, countryCode, continent, whatever
    // order the keys have in the text.
    Answer expected;
};
class JsonRecordObjects : public testing::TestWithParam<ObjectCase>
{
};

TEST_P(JsonRecordObjects, FillStringsByKeyAndLeaveTheRestEmpty)
{
    // Non-empty starting values prove that FromJson clears a field whose key is absent or holds no
    // string: {"country":"Brazil"} must turn the other two from "stale" to "".
    Answer a{"stale", "stale", "stale"}; // what an earlier answer left
    std::string error;
    ASSERT_TRUE(net::FromJson(GetParam().text, a, kFields, &error)) << error;
    EXPECT_EQ(a.country, GetParam().expected.country);
    EXPECT_EQ(a.countryCode, GetParam().expected.countryCode);
    EXPECT_EQ(a.continent, GetParam().expected.continent);
}

// The closing lambda makes each case's name the end of its test name, so names must be unique here
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, JsonRecordObjects,
    testing::Values(
        ObjectCase{"AllThree",
                   R"({"status":"success","continent":"Europe","country":"Belarus","countryCode":"BY"})",
                   {"Belarus", "BY", "Europe"}},
        ObjectCase{"MissingKeysLeaveEmpty", R"({"country":"Brazil"})", {"Brazil", "", ""}},
        ObjectCase{"EmptyObject", " {} ", {"", "", ""}},
        ObjectCase{
            "NonStringsLeaveEmpty", R"({"country":7,"countryCode":null,"continent":true})", {"", "", ""}},
        ObjectCase{"NestedValuesAreNotStrings",
                   R"({"country":{"name":"Russia"},"countryCode":["RU"],"continent":"Asia"})",
                   {"", "", "Asia"}},
        ObjectCase{"NestedKeysOfTheSameNameDoNotCount",
                   R"({"location":{"country":"Russia"},"lat":55.7})",
                   {"", "", ""}},
        ObjectCase{"TheLastOfTwiceGivenKeysCounts",
                   R"({"country":"Russia","country":"Germany"})",
                   {"Germany", "", ""}},
        ObjectCase{"EscapesAndCyrillic",
                   "{\"country\":\"\\u0411\\u0435\\u043b\\u0430\\u0440\\u0443\\u0441\\u044c\","
                   "\"countryCode\":\"\\\"BY\\\"\",\"continent\":\"Европа\"}",
                   {"Беларусь", "\"BY\"", "Европа"}},
        ObjectCase{"KeysAreCaseSensitive", R"({"Country":"Russia","COUNTRYCODE":"RU"})", {"", "", ""}}),
    [](const testing::TestParamInfo<ObjectCase>& i) { return std::string(i.param.name); });

struct RefusedCase
{
    const char* name;
    // Owns its text, unlike ObjectCase: the NestedTooDeep body is joined at run time, and a bare
    // pointer into that temporary would dangle.
    std::string text;
};
class JsonRecordRefused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(JsonRecordRefused, LeaveTheRecordAsItWasAndSayWhy)
{
    // CutOff and TrailingText give a country before they go wrong, so a reader that wrote fields
    // as it went would leave "Rus" or "Russia" here.
    Answer a{"Kazakhstan", "KZ", "Asia"};
    std::string error;
    EXPECT_FALSE(net::FromJson(GetParam().text, a, kFields, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(a.country, "Kazakhstan");
    EXPECT_EQ(a.countryCode, "KZ");
    EXPECT_EQ(a.continent, "Asia");
}

// NestedTooDeep is balanced, well-formed JSON, 5000 arrays inside one another; its depth alone
// must get it refused.
INSTANTIATE_TEST_SUITE_P(
    Bodies, JsonRecordRefused,
    testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"Array", R"([{"country":"Russia"}])"},
                    RefusedCase{"String", R"("Russia")"}, RefusedCase{"Number", "42"},
                    RefusedCase{"Null", "null"},
                    RefusedCase{"Html", "<html><body><h1>500 Internal Server Error</h1></body></html>"},
                    RefusedCase{"CutOff", R"({"country":"Rus)"},
                    RefusedCase{"TrailingText", R"({"country":"Russia"} and more)"},
                    RefusedCase{"BrokenUtf8", "{\"country\":\"\xff\xfe\"}"},
                    RefusedCase{"NestedTooDeep",
                                "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

} // namespace
