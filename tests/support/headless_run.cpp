#include "tests/support/headless_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/scene_driver.h"

namespace testing_support {

std::vector<nlohmann::json> runHeadless(const std::string& args, const std::string& script,
                                        int& status) {
    static const std::string exe = std::string(LUMORA_BINARY_DIR) + "/lumora";
    TempDir dir;
    const std::string scriptFile = dir.file("script.txt");
    std::ofstream(scriptFile) << script;
    std::string cmd = exe + " --headless ";
    if (args.find("--prefs") == std::string::npos)
        cmd += "--prefs " + dir.file("prefs.sqlite3") + " ";
    cmd += args + " --script " + scriptFile + " 2>" + dir.file("err.txt");
    std::vector<nlohmann::json> lines;
    status = -1;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return lines;
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

}  // namespace testing_support
