#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Runs the game binary headless with the arguments and the script; returns its output, one
// JSON object a line, and sets `status` to its exit status (-1 when it did not exit). Unless
// the arguments name a store, the run gets a fresh one of its own.
std::vector<nlohmann::json> runHeadless(const std::string& args, const std::string& script,
                                        int& status);

}  // namespace testing_support
