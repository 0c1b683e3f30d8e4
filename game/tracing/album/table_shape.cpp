#include "game/tracing/album/table_shape.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "game/tracing/play/ui_events.h"

namespace lumora {

void TableShape::start() {
    if (ID != -1) return;
    const std::string& name = gameObject().name();
    const auto dash = name.find('-');
    if (dash == std::string::npos) {
        engine().log().warning("Cell " + name + " has no index in its name");
        return;
    }
    const auto end = name.find('-', dash + 1);
    const std::string piece =
        name.substr(dash + 1, end == std::string::npos ? end : end - dash - 1);
    int id = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (ec != std::errc() || ptr != piece.data() + piece.size()) {
        engine().log().warning("Cell " + name + " has no index in its name");
        return;
    }
    ID = id;
}

void TableShape::OnClick() {
    if (UIEvents* events = engine().findObjectOfType<UIEvents>())
        events->AlbumShapeEvent(this);
    else
        engine().log().warning("No UIEvents on this screen for " + gameObject().name());
}

}  // namespace lumora

namespace lumora {

void TableShape::OnWriteClick() {
    if (UIEvents* events = engine().findObjectOfType<UIEvents>())
        events->AlbumWriteEvent(this);
    else
        engine().log().warning("No UIEvents on this screen for " + gameObject().name());
}

}  // namespace lumora
