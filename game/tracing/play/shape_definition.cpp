/*
 * Reads shape files into checked stroke definitions and works out the geometry and fill amounts
 * for tracing them. Load limits the size and parses the text, then FromJson walks the fields
 * through small readers that throw a FieldError, which it catches and turns into a message. Arcs
 * may be written in two ways, and readStroke brings both to centre, radius, start angle and sweep
 * before testing the limits. The stroke methods divide by lengths and radii without testing them,
 * so a definition filled in by other means must keep the same limits.
 */
#include "game/tracing/play/shape_definition.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/recorder.h"

namespace lumora {

namespace {

constexpr float kPi = 3.14159265358979f;
// Angles are held in degrees throughout; multiplying by this gives radians for the trigonometric
// functions, and dividing turns their results back.
constexpr float kDeg = kPi / 180.0f;
// The finger completes a stroke this close to its end (at most), the rest fills by itself.
constexpr float kEndSlackFraction = 0.15f;
constexpr float kEndSlackMax = 40.0f;
// Stroke ends closer than this count as one point: the pen goes on without lifting.
constexpr float kJoinDistance = 8.0f;
constexpr double kLargestNumber = 1e6;

// With y pointing up, angles grow counter-clockwise: radius 100 at 90 degrees around (300, 300)
// gives (300, 400).
engine::Vec2 polar(engine::Vec2 c, float r, float deg) {
    return {c.x + r * std::cos(deg * kDeg), c.y + r * std::sin(deg * kDeg)};
}

// Angle of a quarter origin, counter-clockwise from the right: bottom, right, top, left.
constexpr float kQuarterAngle[4] = {270, 0, 90, 180};

// fmod keeps the sign of its argument, so -90 stays negative and needs the extra turn to become
// 270; 450 gives 90 and 360 gives 0.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Carries the path of the bad field, such as "strokes[0].from[1]", apart from the reason. It does
// not derive from std::exception, so FromJson needs a catch of its own for it.
struct FieldError {
    std::string field, what;
};

// Field readers; each throws a FieldError naming the field.
const nlohmann::json& member(const nlohmann::json& j, const std::string& key,
                             const std::string& field) {
    auto it = j.find(key);
    if (it == j.end()) throw FieldError{field, "missing"};
    return *it;
}

float number(const nlohmann::json& j, const std::string& field) {
    if (!j.is_number()) throw FieldError{field, "not a number"};
    const double v = j.get<double>();
    // NaN has to be caught here because comparisons with it are false, and it would pass the range
    // test below.
    if (!std::isfinite(v)) throw FieldError{field, "not a finite number"};
    // Far beyond any box or angle, and a float could not hold it.
    if (std::fabs(v) > kLargestNumber) throw FieldError{field, "out of range"};
    return static_cast<float>(v);
}

float numberField(const nlohmann::json& obj, const std::string& key, const std::string& field) {
    return number(member(obj, key, field), field);
}

// std::to_string writes six decimals, which are trimmed for messages: 2.500000 becomes "2.5". The
// loop stops once the point is gone, so 600.000000 becomes "600" and not "6".
std::string shortNumber(float v) {
    std::string t = std::to_string(v);
    while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) t.pop_back();
    return t;
}

// A coordinate within the box, or a little beyond it.
float coordinate(const nlohmann::json& j, const std::string& field) {
    const float v = number(j, field);
    const float m = ShapeDefinition::kBoxMargin;
    // With a box of 600 and a margin of 60, values from -60 to 660 pass.
    if (v < -m || v > ShapeDefinition::kBoxSize + m)
        throw FieldError{field, "outside the " + shortNumber(ShapeDefinition::kBoxSize) +
                                    "-pixel box (" + shortNumber(v) + ", at most " +
                                    shortNumber(m) + " beyond its edges)"};
    return v;
}

engine::Vec2 pointField(const nlohmann::json& obj, const std::string& key,
                        const std::string& field) {
    const auto& v = member(obj, key, field);
    if (!v.is_array() || v.size() != 2) throw FieldError{field, "not a point [x, y]"};
    return {coordinate(v[0], field + "[0]"), coordinate(v[1], field + "[1]")};
}

// A length above 0 and at most `most`.
float lengthField(const nlohmann::json& obj, const std::string& key, const std::string& field,
                  float most) {
    const float v = numberField(obj, key, field);
    if (!(v > 0)) throw FieldError{field, "must be above 0"};
    if (v > most) throw FieldError{field, "must be at most " + shortNumber(most)};
    return v;
}

// Every point of the arc within the box: its ends and the points where it is furthest out.
void arcInBox(const StrokeDefinition& s, const std::string& field) {
    const float m = ShapeDefinition::kBoxMargin, most = ShapeDefinition::kBoxSize + m;
    // The arc is sampled at 73 points including both ends, at most 5 degrees apart for a full
    // circle. They lie on the centre line, so the band's width does not count towards the limit.
    for (int k = 0; k <= 72; ++k) {
        const engine::Vec2 p = s.PointAt(static_cast<float>(k) / 72.0f);
        if (p.x < -m || p.x > most || p.y < -m || p.y > most)
            throw FieldError{field, "the arc leaves the " + shortNumber(ShapeDefinition::kBoxSize) +
                                        "-pixel box"};
    }
}

std::string stringField(const nlohmann::json& obj, const std::string& key,
                        const std::string& field) {
    const auto& v = member(obj, key, field);
    if (!v.is_string()) throw FieldError{field, "not a text"};
    return v.get<std::string>();
}

void arcThrough(StrokeDefinition& s, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c,
                const std::string& field) {
    // This is four times the signed area of the triangle a, b, c. It is the divisor in the
    // centre's formula, so points on a line, where it falls to 0, must be refused first.
    const float d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-3f)
        throw FieldError{field + ".through", "the three points lie on a line"};
    const float a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    // The centre is the point equally far from all three. For (400, 300), (300, 400) and (200,
    // 300) `d` is 40000 and the centre comes out at (300, 300), with a radius of 100.
    s.centre = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    s.radius = (a - s.centre).length();
    // With y up, a turn to the right from a-b to b-c has a negative cross product and means
    // clockwise writing.
    s.clockwise = engine::Vec2::cross(b - a, c - b) < 0;
    const auto angle = [&](engine::Vec2 p) {
        return std::atan2(p.y - s.centre.y, p.x - s.centre.x) / kDeg;
    };
    s.startAngle = angle(a);
    // The sweep is measured in the writing direction and wrapped, so it is not negative even where
    // atan2 jumps from 180 to -180. Clockwise from 90 to 0 gives 90; counter-clockwise between the
    // same angles gives 270.
    s.sweep = wrap360(s.clockwise ? s.startAngle - angle(c) : angle(c) - s.startAngle);
}

StrokeDefinition readStroke(const nlohmann::json& j, const std::string& field, float width) {
    if (!j.is_object()) throw FieldError{field, "not an object"};
    StrokeDefinition s;
    // The shape's width applies unless the stroke has its own, and it must be settled before the
    // radius and dot checks that use it.
    s.width = width;
    if (j.contains("width"))
        s.width = lengthField(j, "width", field + ".width", ShapeDefinition::kMaxWidth);
    const std::string method = stringField(j, "fill", field + ".fill");
    if (method == "linear") {
        s.fill = StrokeDefinition::FillMethod::Linear;
        s.from = pointField(j, "from", field + ".from");
        s.to = pointField(j, "to", field + ".to");
        // TangentAt and CompleteOffset divide by this length, so it must not be near 0.
        if ((s.to - s.from).length() < 1)
            throw FieldError{field + ".to", "the stroke has no length"};
    } else if (method == "radial") {
        s.fill = StrokeDefinition::FillMethod::Radial;
        if (j.contains("through")) {
            // The arc through three points, in writing order.
            arcThrough(s, pointField(j, "from", field + ".from"),
                       pointField(j, "through", field + ".through"),
                       pointField(j, "to", field + ".to"), field);
        } else {
            // A gentle arc has its centre far outside the box; the arc itself must lie in it.
            const auto& c = member(j, "centre", field + ".centre");
            if (!c.is_array() || c.size() != 2)
                throw FieldError{field + ".centre", "not a point [x, y]"};
            // The centre is read with the plain number reader, since the box limits of pointField
            // would refuse gentle arcs.
            s.centre = {number(c[0], field + ".centre[0]"), number(c[1], field + ".centre[1]")};
            s.radius = lengthField(j, "radius", field + ".radius", ShapeDefinition::kMaxRadius);
            s.startAngle = numberField(j, "start", field + ".start");
            s.sweep = numberField(j, "sweep", field + ".sweep");
            const auto& cw = member(j, "clockwise", field + ".clockwise");
            if (!cw.is_boolean()) throw FieldError{field + ".clockwise", "not true or false"};
            s.clockwise = cw.get<bool>();
        }
        // The band's inner edge needs a radius of its own, here more than 1 pixel: a width of 64
        // calls for a radius above 33. From here on the checks cover both ways of writing an arc.
        if (!(s.radius > s.width / 2 + 1))
            throw FieldError{field + ".radius", "must be larger than half the stroke's width"};
        // An arc through three points has had no upper limit so far, and points almost on a line
        // give a huge radius. The negated comparison refuses NaN as well.
        if (!(s.radius <= ShapeDefinition::kMaxRadius))
            throw FieldError{field + ".radius",
                             "must be at most " + shortNumber(ShapeDefinition::kMaxRadius) +
                                 " (the arc is almost straight: make it linear)"};
        if (!(s.sweep >= ShapeDefinition::kMinSweep && s.sweep <= 360))
            throw FieldError{
                field + ".sweep",
                "must be from " + shortNumber(ShapeDefinition::kMinSweep) + " to 360 degrees"};
        arcInBox(s, field);
        // The layout depends on the start angle, width and radius, so it can be tested only once
        // all of them are known.
        if (const auto layout = s.Radial(); !layout.fits) {
            // The cast rounds down, so the sweep named in the message does fit. An alpha of 80.8
            // and caps of 9.2 leave 260.8, reported as 260.
            const int most = static_cast<int>(360 - layout.alpha - 2 * layout.capAngle);
            throw FieldError{
                field + ".sweep",
                "too long for one turn of a radial fill with its round caps: at most " +
                    std::to_string(most) + " degrees from this start"};
        }
    } else if (method == "point") {
        s.fill = StrokeDefinition::FillMethod::Point;
        s.at = pointField(j, "at", field + ".at");
        // Without a radius of its own a dot is made a little wider than the band: a width of 64
        // gives 36.8, against a half width of 32.
        s.dotRadius = s.width * 0.575f;
        if (j.contains("radius"))
            s.dotRadius = lengthField(j, "radius", field + ".radius", ShapeDefinition::kMaxWidth);
    } else {
        throw FieldError{field + ".fill", "unknown fill method '" + method + "'"};
    }
    return s;
}

}  // namespace

// ---- stroke geometry ----

engine::Vec2 StrokeDefinition::PointAt(float t) const {
    switch (fill) {
        case FillMethod::Linear:
            return from + (to - from) * t;
        case FillMethod::Radial:
            // Clockwise writing lowers the angle: from 90 with a sweep of 180, the halfway point
            // lies at 0, to the right of the centre.
            return polar(centre, radius, startAngle + (clockwise ? -1.0f : 1.0f) * sweep * t);
        case FillMethod::Point:
            break;
    }
    return at;
}

engine::Vec2 StrokeDefinition::Start() const {
    return PointAt(0);
}
engine::Vec2 StrokeDefinition::End() const {
    return PointAt(1);
}

engine::Vec2 StrokeDefinition::TangentAt(float t) const {
    switch (fill) {
        case FillMethod::Linear: {
            // The division relies on `from` and `to` being apart, which readStroke has checked.
            const engine::Vec2 d = to - from;
            return d / d.length();
        }
        case FillMethod::Radial: {
            const float a = (startAngle + (clockwise ? -1.0f : 1.0f) * sweep * t) * kDeg;
            // This is the derivative of the point on the circle, already of length 1. At 90
            // degrees it points left, and clockwise writing turns it to the right.
            const engine::Vec2 ccw{-std::sin(a), std::cos(a)};
            return clockwise ? -ccw : ccw;
        }
        case FillMethod::Point:
            break;
    }
    return {0, -1};
}

float StrokeDefinition::Length() const {
    switch (fill) {
        case FillMethod::Linear:
            return (to - from).length();
        case FillMethod::Radial:
            return radius * sweep * kDeg;
        case FillMethod::Point:
            break;
    }
    return 0;
}

StrokeDefinition::RadialLayout StrokeDefinition::Radial() const {
    RadialLayout l;
    // The cap reaches half a width beyond the arc's end, seen from the centre as this angle: a
    // width of 64 at radius 200 gives about 9.2 degrees. The minimum keeps the argument within the
    // range of asin.
    l.capAngle = std::asin(std::min(1.0f, width / 2 / radius)) / kDeg;
    // The tip of the start cap, as an angle counter-clockwise from the right.
    const float dir = clockwise ? -1.0f : 1.0f;
    // The tip lies one cap before the start, against the writing direction. Clockwise from 90 with
    // a cap of 9.2 puts it at 99.2.
    const float tip = startAngle - dir * l.capAngle;
    // The quarter just before the tip in the writing direction measures the smallest angle, so
    // the whole stroke stays inside one turn of the fill.
    // A tip drawn a hair before a quarter counts as on it; the fill is off by under a degree.
    float best = 360;
    for (int q = 0; q < 4; ++q) {
        // This is how far the tip lies past the quarter in the writing direction. A clockwise tip
        // at 99.2 is 80.8 past the left quarter and 350.8 past the top one, so left wins.
        float measured = wrap360(dir * (tip - kQuarterAngle[q]));
        if (measured >= 359.0f) measured = 0;
        if (measured < best) {
            best = measured;
            l.fillOrigin = q;
        }
    }
    l.alpha = best;
    // The sign follows the writing direction, since the rotation counts counter-clockwise: an
    // alpha of 80.8 turns a clockwise stroke's image by -80.8.
    l.imageRotation = dir * l.alpha;
    // Alpha counts too, because the fill is measured from the quarter and must not pass a full
    // turn; the small allowance absorbs rounding.
    l.fits = l.alpha + sweep + 2 * l.capAngle <= 360.0f + 1e-3f;
    return l;
}

float StrokeDefinition::FillAt(float t) const {
    switch (fill) {
        case FillMethod::Linear: {
            // The image covers the centre line and half a width at each end. For a length of 200
            // and a width of 64 the fill runs from 32/264 = 0.12 at the start to 232/264 = 0.88 at
            // the end, and the rest is the end cap.
            const float l = Length();
            return (width / 2 + l * t) / (l + width);
        }
        case FillMethod::Radial:
            // The amount is a share of a full turn counted from the tip of the start cap, so alpha
            // is not in it. With a cap of 9.2, a sweep of 180 ends at 189.2/360 = 0.53.
            return (Radial().capAngle + sweep * t) / 360.0f;
        case FillMethod::Point:
            break;
    }
    return 1;
}

float StrokeDefinition::CompleteOffset() const {
    // A dot has no length to take a share of, and the division below would be by 0.
    if (fill == FillMethod::Point) return 0.85f;
    const float l = Length();
    // The share decides for short strokes and the cap for long ones: a length of 200 leaves 30
    // pixels, a length of 400 leaves 40 instead of 60.
    const float slack = std::min(kEndSlackFraction * l, kEndSlackMax);
    // For a length of 200 and a width of 64 the finger must reach t = 0.85, which is a fill of
    // 202/264 = 0.77.
    return FillAt(1 - slack / l);
}

// ---- shapes ----

std::vector<std::string> ShapeDefinition::StrokeNames() const {
    std::vector<std::string> names;
    int last = 0;
    // `last` is the highest number given out so far. Two joined lines followed by a dot give
    // "Path-1-2", "Path-2-3" and "Path-4-4"; a dot joins neither neighbour, so a stroke after it
    // would begin at 5.
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const StrokeDefinition& s = strokes[k];
        int from;
        if (k > 0 && strokes[k - 1].fill != StrokeDefinition::FillMethod::Point &&
            s.fill != StrokeDefinition::FillMethod::Point &&
            (s.Start() - strokes[k - 1].End()).length() <= kJoinDistance)
            from = last;
        else
            from = ++last;
        const int to = s.fill == StrokeDefinition::FillMethod::Point ? from : ++last;
        names.push_back("Path-" + std::to_string(from) + "-" + std::to_string(to));
    }
    return names;
}

std::optional<ShapeDefinition> ShapeDefinition::FromJson(const nlohmann::json& j, std::string file,
                                                         std::string& error) {
    try {
        if (!j.is_object()) throw FieldError{"(top level)", "not an object"};
        ShapeDefinition d;
        d.file = std::move(file);
        d.title = stringField(j, "title", "title");
        if (d.title.empty()) throw FieldError{"title", "empty"};
        // Shape::GetTitle cuts the object's name at its first "-", so a title containing one would
        // come back shortened.
        if (d.title.find('-') != std::string::npos)
            throw FieldError{"title", "contains \"-\", which ends a title"};
        d.clip = j.contains("clip") ? stringField(j, "clip", "clip") : d.title;
        if (j.contains("starsTimePeriod")) {
            const auto& p = j["starsTimePeriod"];
            // The range is tested on the wide type, so a huge number is refused before the
            // narrowing to int could change it.
            if (!p.is_number_integer() || p.get<long long>() < 1 || p.get<long long>() > 3600)
                throw FieldError{"starsTimePeriod", "not a whole number of seconds from 1 to 3600"};
            d.starsTimePeriod = p.get<int>();
        }
        float width = kDefaultWidth;
        // The shape's width is read ahead of the strokes because readStroke takes it as their
        // default.
        if (j.contains("width")) width = lengthField(j, "width", "width", kMaxWidth);
        const auto& strokes = member(j, "strokes", "strokes");
        if (!strokes.is_array()) throw FieldError{"strokes", "not a list"};
        if (strokes.empty()) throw FieldError{"strokes", "no strokes to trace"};
        if (strokes.size() > kMaxStrokes)
            throw FieldError{"strokes", "more than " + std::to_string(kMaxStrokes) + " strokes"};
        for (std::size_t k = 0; k < strokes.size(); ++k)
            d.strokes.push_back(
                readStroke(strokes[k], "strokes[" + std::to_string(k) + "]", width));
        return d;
    } catch (const FieldError& e) {
        error = "field '" + e.field + "': " + e.what;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<ShapeDefinition> ShapeDefinition::Load(const std::string& path, engine::Log& log) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The size first: a file of a million strokes is refused before it is parsed.
    const engine::DataFile::Result file = engine::DataFile::read(path, kMaxFileBytes);
    if (!file) {
        log.warning("Shape file '" + name + "' left out: it " + file.problem);
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead, tested next.
    const nlohmann::json j = nlohmann::json::parse(file.bytes, nullptr, false);
    if (j.is_discarded()) {
        log.warning("Shape file '" + name + "' left out: it is not valid JSON");
        return std::nullopt;
    }
    std::string error;
    auto shape = FromJson(j, name, error);
    if (!shape) log.warning("Shape file '" + name + "' left out: " + error);
    return shape;
}

std::vector<ShapeDefinition> ShapeDefinition::LoadAll(const std::string& folder,
                                                      const std::string& prefix, engine::Log& log) {
    std::vector<std::string> files;
    std::error_code ec;
    // Whatever the name matches is read, so that one that is not a file is warned about.
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".json"))
            files.push_back(it->path().string());
    }
    // An error ends the scan early, but the files found up to then are still loaded.
    if (ec) log.warning("Shape folder '" + folder + "' cannot be read: " + ec.message());
    std::sort(files.begin(), files.end());
    std::vector<ShapeDefinition> shapes;
    // A refused file leaves no gap here, so a position in this list is not a shape ID as it is in
    // ShapeCatalogue::Definitions.
    for (const auto& f : files)
        if (auto s = Load(f, log)) shapes.push_back(std::move(*s));
    return shapes;
}

}  // namespace lumora
