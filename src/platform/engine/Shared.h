// Process-wide values are plain statics of their owner class. Each registers itself here under
// its qualified name ("Garage_controller.moneys") with its initial value, so that an application
// start resets them all and a script can read them by name. A scene load never touches them.
//
//   int Garage_controller::moneys = 0;
//   KEL_SHARED(Garage_controller, moneys);
#pragma once

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

class SharedValues
{
public:
    static void Register(std::string name, std::function<std::string()> describe,
                         std::function<void()> reset);
    static void ResetAll(); // every value back to its initial one
    static std::optional<std::string> Describe(const std::string& name); // the value as text
    static std::vector<std::string> Names();

    template <class T> static std::string ToText(const T& v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<T>)
        {
            std::ostringstream s;
            s << v;
            return s.str();
        }
        else if constexpr (std::is_convertible_v<T, std::string>)
            return std::string(v);
        else if constexpr (requires { v.get(); })
            return v.get() ? "set" : "null";
        else if constexpr (requires { v.size(); })
            return std::to_string(v.size()) + " entries";
        else if constexpr (std::is_pointer_v<T>)
            return v ? "set" : "null";
        else
            return "(value)";
    }
};

template <class T> struct SharedRegistrar
{
    SharedRegistrar(const char* name, T* value)
    {
        // Initial values are copied where that is possible; others are reset by default construction.
        if constexpr (std::is_copy_constructible_v<T>)
        {
            T initial = *value;
            SharedValues::Register(
                name, [value] { return SharedValues::ToText(*value); },
                [value, initial] { *value = initial; });
        }
        else
        {
            SharedValues::Register(
                name, [value] { return SharedValues::ToText(*value); }, [value] { *value = T{}; });
        }
    }
};

} // namespace engine

#define KEL_SHARED(Owner, member)                                                                            \
    static ::engine::SharedRegistrar<std::remove_cvref_t<decltype(Owner::member)>>                           \
        kelShared_##Owner##_##member(#Owner "." #member, &Owner::member)
