/*
 * Works out a picture's width and height from its first bytes, without decoding the picture. png()
 * reads two fixed fields, while svg() searches the text of the opening tag, first for width and
 * height and then for viewBox. Neither keeps state between calls, and a head too short to hold the
 * size gives nothing.
 */
#include "engine/app/picture_header.h"

#include <cctype>
#include <sstream>
#include <string>

namespace engine {

std::optional<Vec2> PictureHeader::png(std::string_view bytes) {
    // The height field ends at byte 24 (offset 20 plus 4), so the reads below stay in range.
    if (bytes.size() < 24) return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
    // Big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. They are read as unsigned so that
    // values from 128 up do not turn negative.
    auto be = [&](int at) {
        return (static_cast<unsigned>(h[at]) << 24) | (static_cast<unsigned>(h[at + 1]) << 16) |
               (static_cast<unsigned>(h[at + 2]) << 8) | static_cast<unsigned>(h[at + 3]);
    };
    return Vec2{static_cast<float>(be(16)), static_cast<float>(be(20))};
}

std::optional<Vec2> PictureHeader::svg(std::string_view bytes) {
    const std::string head(bytes.substr(0, kHeadBytes));
    const std::size_t open = head.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    // tag and the attribute values are views into head, which must outlive them. Without a '>' the
    // tag runs to the end of head.
    const std::string_view tag = std::string_view(head).substr(open, head.find('>', open) - open);
    // The value of attribute `name` in the <svg> tag (a whole word, so "width" is not found
    // inside "stroke-width"), or empty.
    auto attribute = [&](std::string_view name) -> std::string_view {
        for (std::size_t at = tag.find(name); at != std::string_view::npos;
             at = tag.find(name, at + 1)) {
            // The tag begins with '<', so a match is at 1 or later and at - 1 is in range.
            const char before = tag[at - 1];
            const std::size_t eq = at + name.size();
            if ((std::isalnum(static_cast<unsigned char>(before)) || before == '-') ||
                tag.substr(eq, 2) != "=\"")
                continue;
            const std::size_t end = tag.find('"', eq + 2);
            if (end == std::string_view::npos) return {};
            return tag.substr(eq + 2, end - eq - 2);
        }
        return {};
    };
    // A plain positive number, with "px" allowed after it.
    auto number = [](std::string_view v) -> std::optional<float> {
        // "64px" gives 64, while "100%" or "4em" is refused and the view box decides.
        if (v.ends_with("px")) v.remove_suffix(2);
        if (v.empty() || v.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
        // A lone "." passes the check above and makes stof throw.
        try {
            return std::stof(std::string(v));
        } catch (...) {
            return std::nullopt;
        }
    };
    const auto w = number(attribute("width")), h = number(attribute("height"));
    // One side alone is not enough; the view box is then used for both.
    if (w && h) return Vec2{*w, *h};
    // viewBox="x y width height", separated by spaces or commas.
    std::string box(attribute("viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    std::istringstream boxIn(box);
    float x = 0, y = 0, bw = 0, bh = 0;
    // x and y are read just to reach the size: "0,0,64,32" gives 64 by 32.
    if (boxIn >> x >> y >> bw >> bh && bw > 0 && bh > 0) return Vec2{bw, bh};
    return std::nullopt;
}

}  // namespace engine
