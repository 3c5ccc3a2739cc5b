/*
 * Turns JSON text into values that each carry their node, their path from the root and a share of
 * the document. ReadJsonFile checks and loads a file, ParseJson builds the document and hands out
 * the root, and at and items step down from there, extending the path. The typed readers check
 * kind and range before converting, and a mismatch goes through fail, which throws a JsonError
 * starting with the path.
 */
#include "platform/engine/Json.h"

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace engine
{

// Phrased to follow "not " in the messages below. The parser's three number types read as one,
// since content authors see no difference between them.
const char* JsonValue::kind() const
{
    switch (node_->type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

std::string JsonValue::where() const
{
    return doc_->file + (path_.empty() ? std::string() : ": " + path_);
}

void JsonValue::fail(const std::string& what) const
{
    throw JsonError(where() + ": " + what);
}

// Answers false for a value that is not an object instead of failing. A key whose value is null
// still counts as present.
bool JsonValue::has(std::string_view key) const
{
    return node_->is_object() && node_->find(key) != node_->end();
}

JsonValue JsonValue::at(std::string_view key) const
{
    if (!node_->is_object()) fail(std::string("an object is wanted, not ") + kind());
    auto it = node_->find(key);
    // Built before the lookup result is tested, so a missing key is named too: "pos" under
    // "houses[2]" gives "houses[2].pos".
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // This temporary borrows the parent's node only to carry the longer path into the message.
    // fail throws, so the end iterator is never dereferenced.
    if (it == node_->end()) JsonValue(doc_, node_, path).fail("missing");
    // The child shares doc_, which keeps the tree its node pointer leads into alive even after the
    // root value is gone.
    return JsonValue(doc_, &*it, path);
}

JsonValue JsonValue::at(size_t index) const
{
    if (!node_->is_array()) fail(std::string("an array is wanted, not ") + kind());
    const std::string path = path_ + "[" + std::to_string(index) + "]";
    if (index >= node_->size())
        JsonValue(doc_, node_, path)
            .fail("missing: the array has " + std::to_string(node_->size()) + " items");
    return JsonValue(doc_, &(*node_)[index], path);
}

std::vector<JsonValue> JsonValue::items(size_t most) const
{
    if (!node_->is_array()) fail(std::string("an array is wanted, not ") + kind());
    // Checked before the reserve, so an oversized array costs no memory here.
    if (node_->size() > most)
        fail("at most " + std::to_string(most) + " items, not " + std::to_string(node_->size()));
    std::vector<JsonValue> out;
    out.reserve(node_->size());
    for (size_t i = 0; i < node_->size(); ++i)
        out.emplace_back(doc_, &(*node_)[i], path_ + "[" + std::to_string(i) + "]");
    return out;
}

// Objects are accepted as well and give their number of keys.
size_t JsonValue::size() const
{
    if (!node_->is_array() && !node_->is_object()) fail(std::string("an array is wanted, not ") + kind());
    return node_->size();
}

std::vector<std::string> JsonValue::keys() const
{
    if (!node_->is_object()) fail(std::string("an object is wanted, not ") + kind());
    std::vector<std::string> out;
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.push_back(it.key());
    return out;
}

double JsonValue::real() const
{
    if (!node_->is_number()) fail(std::string("a number is wanted, not ") + kind());
    const double v = node_->get<double>();
    if (!std::isfinite(v)) fail("a finite number is wanted");
    return v;
}

float JsonValue::number() const
{
    const double v = real();
    // Compared as a double, before narrowing: 1e39 is finite as a double but has no float to
    // become.
    if (std::fabs(v) > std::numeric_limits<float>::max()) fail("the number is too large");
    return static_cast<float>(v);
}

float JsonValue::number(float least, float most) const
{
    const float v = number();
    if (v < least || v > most)
        fail("a number from " + std::to_string(least) + " to " + std::to_string(most) + " is wanted");
    return v;
}

// Goes through double, which holds every 32-bit int exactly. So 3.0 is accepted as 3 and 2.5 is
// refused, and the range is tested before the cast, where an outside value would be undefined.
// Both bounds are allowed values.
int JsonValue::integer(int least, int most) const
{
    const double v = real();
    if (v != std::floor(v)) fail("a whole number is wanted");
    if (v < least || v > most)
        fail("a whole number from " + std::to_string(least) + " to " + std::to_string(most) + " is wanted");
    return static_cast<int>(v);
}

std::string JsonValue::string(size_t most) const
{
    if (!node_->is_string()) fail(std::string("a string is wanted, not ") + kind());
    const auto& s = node_->get_ref<const std::string&>();
    // Counts bytes, not characters: in UTF-8 an accented letter takes two or more.
    if (s.size() > most) fail("at most " + std::to_string(most) + " bytes of text");
    return s;
}

bool JsonValue::boolean() const
{
    if (!node_->is_boolean()) fail(std::string("true or false is wanted, not ") + kind());
    return node_->get<bool>();
}

// The fallback covers only an absent key. One that is present with the wrong kind, null included,
// still throws.
float JsonValue::numberOr(std::string_view key, float fallback) const
{
    return has(key) ? at(key).number() : fallback;
}

std::string JsonValue::stringOr(std::string_view key, const std::string& fallback) const
{
    return has(key) ? at(key).string() : fallback;
}

JsonValue ParseJson(std::string_view text, const std::string& name)
{
    auto doc = std::make_shared<JsonValue::Doc>();
    doc->file = name;
    try
    {
        doc->root = nlohmann::json::parse(text.begin(), text.end());
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // "at byte N" from the parser, without its exception's prefix
        std::string why = e.what();
        // The library's text starts with a bracketed tag such as "[json.exception.parse_error.101]
        // "; what follows the first "] " is kept, or the whole text if there is none.
        const auto cut = why.find("] ");
        if (cut != std::string::npos) why = why.substr(cut + 2);
        throw JsonError(name + ": not valid JSON: " + why);
    }
    // Taken before doc is moved from, because the order in which arguments are evaluated is not
    // fixed. Moving the shared_ptr leaves the Doc where it is, so the address stays right.
    const nlohmann::json* root = &doc->root;
    return JsonValue(std::move(doc), root, "");
}

JsonValue ReadJsonFile(const std::string& path, const std::string& name, size_t maxBytes)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) throw JsonError(name + ": cannot read " + path);
    // Refuses directories, pipes and devices, whose st_size would not tell how much there is to
    // read.
    if (!S_ISREG(st.st_mode)) throw JsonError(name + ": " + path + " is not a file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        throw JsonError(name + ": larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(st.st_size), '\0');
    // read fails when fewer bytes arrive than stat promised. An empty file passes here and is then
    // refused by the parser.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw JsonError(name + ": cannot read " + path);
    return ParseJson(text, name);
}

} // namespace engine
