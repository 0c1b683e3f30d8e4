#pragma once

#include <string>
#include <variant>

namespace engine {

// The argument of a message sent by name; receivers read the alternative they expect.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

}  // namespace engine
