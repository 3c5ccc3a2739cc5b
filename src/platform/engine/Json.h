// JSON through the platform: content files read with a size cap into values that know where
// they stand, so that every error names the file and the key ("places.json: houses[2].pos[1]:
// a number is wanted, not a string"); and the ordered document the scenario runner prints.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

using JsonDocument = nlohmann::ordered_json; // keys keep the order they were written in

// A content file that cannot be used: the message names the file and the key.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class JsonValue
{
public:
    bool isNull() const { return node_->is_null(); }
    bool isObject() const { return node_->is_object(); }
    bool isArray() const { return node_->is_array(); }
    bool isNumber() const { return node_->is_number(); }
    bool isString() const { return node_->is_string(); }

    bool has(std::string_view key) const;
    JsonValue at(std::string_view key) const;                 // an error when missing
    JsonValue at(size_t index) const;                         // an error when the array is shorter
    std::vector<JsonValue> items(size_t most = 100000) const; // an array's elements, at most most
    size_t size() const;
    std::vector<std::string> keys() const; // an object's keys, in the file's order

    double real() const;  // any finite number
    float number() const; // a finite number that fits a float
    float number(float least, float most) const;
    int integer(int least = std::numeric_limits<int>::min(),
                int most = std::numeric_limits<int>::max()) const;
    std::string string(size_t most = 4096) const;
    bool boolean() const;
    float numberOr(std::string_view key, float fallback) const;
    std::string stringOr(std::string_view key, const std::string& fallback) const;

    const std::string& file() const { return doc_->file; }
    std::string where() const; // "places.json: houses[2].pos"
    [[noreturn]] void fail(const std::string& what) const;

    struct Doc
    {
        std::string file;
        nlohmann::json root;
    };
    JsonValue(std::shared_ptr<const Doc> doc, const nlohmann::json* node, std::string path)
        : doc_(std::move(doc)), node_(node), path_(std::move(path))
    {
    }

private:
    const char* kind() const;
    std::shared_ptr<const Doc> doc_;
    const nlohmann::json* node_;
    std::string path_;
};

constexpr size_t kMaxJsonFileBytes = size_t(4) << 20; // no content file comes near

// Reads and parses a file of at most maxBytes; name is what errors call it (the file name).
JsonValue ReadJsonFile(const std::string& path, const std::string& name, size_t maxBytes = kMaxJsonFileBytes);
JsonValue ParseJson(std::string_view text, const std::string& name);

} // namespace engine
