#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The fields of a recorded event (a JSON object without "t" and "type"). The JSON library is
// only declared here: reading a field's value needs <nlohmann/json.hpp> where it is read.
class EventFields {
  public:
    EventFields();
    explicit EventFields(nlohmann::json object);

    bool contains(std::string_view key) const;
    // The field's value; a JSON null for a missing field.
    const nlohmann::json& operator[](std::string_view key) const;
    const nlohmann::json& json() const { return *json_; }

  private:
    std::shared_ptr<const nlohmann::json> json_;
};

// Everything observable that the engine does (scenes, log lines, sounds, animator calls,
// URLs, advertisements, quitting) passes through here; the headless command line prints it
// as JSON lines and tests read it back.
struct RecordedEvent {
    double t = 0;
    std::string type;
    EventFields fields;

    // The field's text, or "" when it is missing or not a text.
    std::string str(const char* key) const;
};

class Recorder {
  public:
    using Listener = std::function<void(const RecordedEvent&)>;

    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setListener(Listener l) { listener_ = std::move(l); }
    void setKeepHistory(bool keep) { keep_ = keep; }

    void record(std::string type);
    // `fields` is a JSON object.
    void record(std::string type, nlohmann::json fields);

    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<RecordedEvent> ofType(const std::string& type) const;
    void clear() { events_.clear(); }

  private:
    void add(RecordedEvent e);

    std::function<double()> clock_;
    Listener listener_;
    bool keep_ = true;
    std::vector<RecordedEvent> events_;
};

class Log {
  public:
    explicit Log(Recorder& r) : rec_(r) {}
    void info(const std::string& text);
    void warning(const std::string& text);

  private:
    Recorder& rec_;
};

}  // namespace engine
