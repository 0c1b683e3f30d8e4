#include "app/script.h"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace app {

namespace {

// The largest numbers a script may give: about eleven days of frames, a hundredfold time scale,
// and points well beyond the largest window. Beyond them a number means a typing slip, and
// converting it to a frame count or a float coordinate would overflow.
constexpr double kMaxSeconds = 1e6;
constexpr double kMaxFrames = 6e7;
constexpr double kMaxTimeScale = 100;
constexpr double kMaxCoordinate = 1e5;

// A script is read from a pipe as well as from a file: its lines and its length are bounded
// as they are read, so that no input, however long, is held whole.
constexpr std::size_t kMaxLine = 64 * 1024;
constexpr std::size_t kMaxScript = 16 * 1024 * 1024;

// One line without its newline; false at the end of the input. A line longer than kMaxLine
// sets `tooLong` and is not read further.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() >= kMaxLine) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

bool readNumber(std::istringstream& ss, double& v) {
    std::string tok;
    if (!(ss >> tok)) return false;
    // Parse by hand of the C locale: a comma locale must not change what "0.5" means.
    std::istringstream num(tok);
    num.imbue(std::locale::classic());
    num >> v;
    return !num.fail() && num.eof() && std::isfinite(v);
}

// A number from 0 to `most`.
bool readNumber(std::istringstream& ss, double& v, double most) {
    return readNumber(ss, v) && v >= 0 && v <= most;
}

std::string upTo(double most) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << std::fixed << std::setprecision(0) << most;
    return s.str();
}

}  // namespace

std::vector<Command> parseScript(std::istream& in, std::optional<ScriptError>& error) {
    static const std::map<std::string, Command::Kind> kinds = {
        {"wait", Command::Wait},
        {"frames", Command::Frames},
        {"timescale", Command::TimeScale},
        {"tap", Command::Tap},
        {"tap-object", Command::TapObject},
        {"press", Command::Press},
        {"move", Command::Move},
        {"release", Command::Release},
        {"press-object", Command::PressObject},
        {"move-object", Command::MoveObject},
        {"key", Command::Key},
        {"dump", Command::Dump},
        {"prefs", Command::Prefs}};
    std::vector<Command> out;
    std::string raw;
    int lineNo = 0;
    std::size_t total = 0;
    bool tooLong = false;
    while (readLine(in, raw, tooLong)) {
        ++lineNo;
        if (tooLong) {
            error = ScriptError{
                lineNo, "the line is longer than " + std::to_string(kMaxLine / 1024) + " KiB"};
            return {};
        }
        total += raw.size() + 1;
        if (total > kMaxScript) {
            error = ScriptError{lineNo, "the script is longer than " +
                                            std::to_string(kMaxScript / (1024 * 1024)) + " MiB"};
            return {};
        }
        // An editor's byte-order mark before the first command.
        if (lineNo == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream ss(raw);
        std::string word;
        if (!(ss >> word)) continue;
        auto it = kinds.find(word);
        auto fail = [&](const std::string& msg) {
            error = ScriptError{lineNo, msg};
            return std::vector<Command>{};
        };
        if (it == kinds.end()) return fail("unknown command \"" + word + "\"");
        Command c{it->second};
        c.line = lineNo;
        switch (c.kind) {
            case Command::Wait:
                if (!readNumber(ss, c.number, kMaxSeconds))
                    return fail("wait needs a number of seconds from 0 to " + upTo(kMaxSeconds));
                break;
            case Command::TimeScale:
                if (!readNumber(ss, c.number, kMaxTimeScale))
                    return fail("timescale needs a number from 0 to " + upTo(kMaxTimeScale));
                break;
            case Command::Frames:
                if (!readNumber(ss, c.number, kMaxFrames) || c.number != std::floor(c.number))
                    return fail("frames needs a whole number from 0 to " + upTo(kMaxFrames));
                break;
            case Command::Tap:
            case Command::Press:
            case Command::Move: {
                double x = 0, y = 0;
                if (!readNumber(ss, x, kMaxCoordinate) || !readNumber(ss, y, kMaxCoordinate))
                    return fail(word + " needs X Y, each from 0 to " + upTo(kMaxCoordinate));
                c.x = static_cast<float>(x);
                c.y = static_cast<float>(y);
                break;
            }
            case Command::TapObject:
            case Command::PressObject:
            case Command::MoveObject: {
                std::string rest;
                std::getline(ss >> std::ws, rest);
                while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
                    rest.pop_back();
                if (rest.empty()) return fail(word + " needs an object name");
                c.text = rest;
                break;
            }
            case Command::Key:
                if (!(ss >> c.text) || (c.text != "back" && c.text != "left" && c.text != "right"))
                    return fail("key needs back, left or right");
                break;
            default:
                break;
        }
        std::string extra;
        if (ss >> extra) return fail("unexpected \"" + extra + "\" after " + word);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
