#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// What a run of a program printed: its exit status (-1 when it did not exit), its standard
// output one JSON value a line (a line that is not JSON is kept as a discarded value) and its
// error output.
struct ProgramRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string err;
};

// Runs the shell command with `--script FILE` appended, FILE holding the script.
ProgramRun runProgram(const std::string& command, const std::string& script);

// Runs the game binary headless with the arguments and the script; returns its output lines
// and sets `status`. Unless the arguments name a store, the run gets a fresh one of its own.
std::vector<nlohmann::json> runHeadless(const std::string& args, const std::string& script,
                                        int& status);

}  // namespace testing_support
