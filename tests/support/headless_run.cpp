/*
 * Runs a program through the shell and collects what it left behind. The script is written to a
 * temporary folder and passed by file name, standard output comes back through a pipe, and error
 * output goes through a file that is read once the program has ended. The headless variant puts
 * the game binary and a private store in front of the same path.
 */
#include "tests/support/headless_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/scene_driver.h"

namespace testing_support {

ProgramRun runProgram(const std::string& command, const std::string& script) {
    TempDir dir;
    const std::string scriptFile = dir.file("script.txt");
    const std::string errFile = dir.file("err.txt");
    std::ofstream(scriptFile) << script;
    const std::string cmd = command + " --script " + scriptFile + " 2>" + errFile;
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    // Reading goes on to the end of the stream before the wait in pclose, so a program with much
    // output cannot stall on a full pipe.
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int raw = pclose(p);
    // An exit with 3 gives 3; a shell ended by a signal has no exit code and gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        r.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    std::stringstream es;
    es << std::ifstream(errFile).rdbuf();
    r.err = es.str();
    return r;
}

std::vector<nlohmann::json> runHeadless(const std::string& args, const std::string& script,
                                        int& status) {
    static const std::string exe = std::string(LUMORA_BINARY_DIR) + "/lumora";
    TempDir dir;
    std::string cmd = exe + " --headless ";
    if (args.find("--prefs") == std::string::npos)
        cmd += "--prefs " + dir.file("prefs.sqlite3") + " ";
    ProgramRun r = runProgram(cmd + args, script);
    status = r.status;
    // A member of a local is not moved on return by itself; without the move the lines would be
    // copied.
    return std::move(r.lines);
}

}  // namespace testing_support
