#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// The options of the command line, one line each, as --help and the manual page show them.
struct OptionHelp {
    const char* name;      // "--scene"
    const char* argument;  // "NAME", or "" for a switch
    const char* text;
};
const std::vector<OptionHelp>& optionHelp();

// What --help prints: usage, every option, the script commands and where the settings, the
// progress and the assets are.
void printHelp(std::ostream& out);
// What --version prints.
void printVersion(std::ostream& out);
// The one-line usage that a bad command line prints.
std::string usageLine();

}  // namespace app
