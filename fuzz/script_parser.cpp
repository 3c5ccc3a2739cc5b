// The scenario runner's parser on any text: it answers with commands or one line's error.
#include "app/ScriptCommands.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const app::ParsedScript parsed =
        app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.error && parsed.error->line < 0) __builtin_trap();
    return 0;
}
