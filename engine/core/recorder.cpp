/*
 * Stamps what happens with the current clock and passes each event to the listener, then to the
 * kept history. Fields are shared, immutable JSON, so copying an event does not copy its document.
 * Log lines take the same path as events of type "log".
 */
#include "engine/core/recorder.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

const nlohmann::json& nullValue() {
    static const nlohmann::json null;
    return null;
}

}  // namespace

// A shared_ptr with no owner that points at the static object: an event without fields allocates
// no JSON.
EventFields::EventFields() : json_(std::shared_ptr<const nlohmann::json>(), &emptyObject()) {}

EventFields::EventFields(nlohmann::json object)
    : json_(std::make_shared<const nlohmann::json>(std::move(object))) {}

bool EventFields::contains(std::string_view key) const {
    return json_->is_object() && json_->contains(key);
}

const nlohmann::json& EventFields::operator[](std::string_view key) const {
    // The null is static, so the reference stays valid after this object is gone.
    if (!json_->is_object()) return nullValue();
    auto it = json_->find(key);
    return it != json_->end() ? *it : nullValue();
}

std::string RecordedEvent::str(const char* key) const {
    const nlohmann::json& v = fields[key];
    return v.is_string() ? v.get<std::string>() : std::string();
}

void Recorder::record(std::string type) {
    add({clock_ ? clock_() : 0.0, std::move(type), {}});
}

void Recorder::record(std::string type, nlohmann::json fields) {
    add({clock_ ? clock_() : 0.0, std::move(type), EventFields(std::move(fields))});
}

void Recorder::add(RecordedEvent e) {
    // The listener comes first because the push moves the event away; it is called even when no
    // history is kept.
    if (listener_) listener_(e);
    if (keep_) events_.push_back(std::move(e));
}

std::vector<RecordedEvent> Recorder::ofType(const std::string& type) const {
    std::vector<RecordedEvent> out;
    for (const auto& e : events_)
        if (e.type == type) out.push_back(e);
    return out;
}

void Log::info(const std::string& text) {
    rec_.record("log", {{"level", "info"}, {"text", text}});
}

void Log::warning(const std::string& text) {
    rec_.record("log", {{"level", "warning"}, {"text", text}});
}

}  // namespace engine
