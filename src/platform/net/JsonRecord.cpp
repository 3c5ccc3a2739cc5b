#include "platform/net/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace net
{
namespace
{
// Beyond this nesting the answer is refused: no service nests that deep, and the reader's own
// bookkeeping stays small whatever a stranger sends.
constexpr size_t kMaxDepth = 64;

// Walks the text without building it: only the top object's string values are kept, and a
// nested value under a key counts as "not a string".
class TopLevelStrings : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit TopLevelStrings(const JsonTargets& targets) : values(targets.size()), targets_(targets) {}

    std::vector<std::optional<std::string>> values; // per target: its string, or empty
    std::string problem;

    bool null() override { return scalar(nullptr); }
    bool boolean(bool) override { return scalar(nullptr); }
    bool number_integer(number_integer_t) override { return scalar(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return scalar(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return scalar(nullptr); }
    bool string(string_t& val) override { return scalar(&val); }
    bool binary(binary_t&) override { return scalar(nullptr); }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& val) override
    {
        if (depth_ == 1)
        {
            current_ = -1;
            for (size_t i = 0; i < targets_.size(); ++i)
                if (targets_[i].first == val) current_ = static_cast<long>(i);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        if (problem.empty()) problem = "not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

private:
    bool top()
    {
        if (depth_ != 0) return true;
        problem = "not a JSON object";
        return false;
    }
    bool scalar(const std::string* text)
    {
        if (!top()) return false;
        if (depth_ == 1) take(text);
        return true;
    }
    bool open(bool object)
    {
        if (depth_ == 0 && !object) return top();
        if (depth_ == 1) take(nullptr); // an object or a list under a key is not a string
        if (++depth_ > kMaxDepth)
        {
            problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        return true;
    }
    bool close()
    {
        --depth_;
        return true;
    }
    void take(const std::string* text)
    {
        if (current_ < 0) return;
        // a key given twice: its last value counts
        values[static_cast<size_t>(current_)] = text ? std::optional<std::string>(*text) : std::nullopt;
        current_ = -1;
    }

    const JsonTargets& targets_;
    size_t depth_ = 0;
    long current_ = -1; // the target of the key just read at the top level
};
} // namespace

bool ReadJsonStrings(std::string_view text, const JsonTargets& targets, std::string* error)
{
    TopLevelStrings reader(targets);
    bool ok = false;
    try
    {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader,
                                       nlohmann::json::input_format_t::json, true);
    }
    catch (const std::exception& e)
    {
        reader.problem = std::string("not JSON: ") + e.what();
    }
    if (!ok)
    {
        if (error) *error = reader.problem.empty() ? "not a JSON object" : reader.problem;
        return false;
    }
    for (size_t i = 0; i < targets.size(); ++i)
        *targets[i].second = reader.values[i].value_or(std::string());
    return true;
}

} // namespace net
