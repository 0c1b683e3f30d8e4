#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Everything observable that the engine does (scenes, log lines, sounds, animator calls,
// URLs, advertisements, quitting) passes through here; the headless command line prints it
// as JSON lines and tests read it back.
struct RecordedEvent {
    double t = 0;
    std::string type;
    nlohmann::json fields;  // object without "t" and "type"

    std::string str(const char* key) const {
        auto it = fields.find(key);
        return (it != fields.end() && it->is_string()) ? it->get<std::string>() : std::string();
    }
};

class Recorder {
  public:
    using Listener = std::function<void(const RecordedEvent&)>;

    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setListener(Listener l) { listener_ = std::move(l); }
    void setKeepHistory(bool keep) { keep_ = keep; }

    void record(std::string type, nlohmann::json fields = nlohmann::json::object()) {
        RecordedEvent e{clock_ ? clock_() : 0.0, std::move(type), std::move(fields)};
        if (listener_) listener_(e);
        if (keep_) events_.push_back(std::move(e));
    }

    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<RecordedEvent> ofType(const std::string& type) const {
        std::vector<RecordedEvent> out;
        for (const auto& e : events_)
            if (e.type == type) out.push_back(e);
        return out;
    }
    void clear() { events_.clear(); }

  private:
    std::function<double()> clock_;
    Listener listener_;
    bool keep_ = true;
    std::vector<RecordedEvent> events_;
};

class Log {
  public:
    explicit Log(Recorder& r) : rec_(r) {}
    void info(const std::string& text) { rec_.record("log", {{"level", "info"}, {"text", text}}); }
    void warning(const std::string& text) {
        rec_.record("log", {{"level", "warning"}, {"text", text}});
    }

  private:
    Recorder& rec_;
};

}  // namespace engine
