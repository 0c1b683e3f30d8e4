#pragma once

// The tracing screen driven as a child would: a small album stand-in brings the catalogue,
// the real "MenulisHuruf" / "MenulisAngka" screen loads, and a finger presses, moves and lifts
// through the scene driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/root.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_catalogue.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/persistent.h"
#include "tests/support/scene_driver.h"

namespace tracing_screen {

using engine::GameObject;
using engine::Vec2;
using lumora::GameManager;
using lumora::Shape;
using lumora::ShapeDefinition;
using lumora::ShapesManager;
using lumora::StrokeDefinition;
using lumora::TracingPackage::Path;

inline const std::string kShapeDir = std::string(LUMORA_SOURCE_DIR) + "/assets/shapes";
inline constexpr const char* kAlbumStandIn = "TracingAlbumStandIn";

struct Kind {
    const char* scene;
    const char* album;
    const char* prefix;
    const char* jenis;
    int firstNumber;  // of the shape files
    int count;
};
inline constexpr Kind kLetters{"MenulisHuruf", "PilihHuruf", "huruf_", "huruf", 1, 30};
inline constexpr Kind kNumbers{"MenulisAngka", "PilihAngka", "angka_", "angka", 0, 11};

// Every clip the tracing screen asks for exists, even without generated sounds.
inline void defineClips(engine::Engine& e) {
    auto& clips = e.service<engine::ClipLibrary>();
    std::vector<std::string> names = {"button", "bubble",  "salah",  "correct", "completed",
                                      "locked", "bintang", "music0", "music1"};
    names.insert(names.end(), lumora::Root::letterNames().begin(),
                 lumora::Root::letterNames().end());
    names.insert(names.end(), lumora::Root::numberNames().begin(),
                 lumora::Root::numberNames().end());
    for (const std::string& n : names)
        if (!clips.has(n)) clips.define(n, {}, 1.0);
}

// What the album will do for the tracing screen: hold Root, bring a catalogue of one writing
// kind that survives the change of screen. `shapes` replaces the catalogue's files when given.
inline void defineAlbumStandIn(engine::Engine& e, const Kind& kind,
                               std::vector<ShapeDefinition> shapes = {}) {
    e.scenes().define(kAlbumStandIn, [kind, shapes](engine::Engine& en) {
        layouts::addPersistentObjects(en);
        GameObject* g = en.createObject("ShapesManager");
        auto* m = g->addComponent<ShapesManager>();
        m->shapes = shapes.empty() ? lumora::ShapeCatalogue::Load(en, kShapeDir, kind.prefix,
                                                                  kind.firstNumber, kind.count)
                                   : lumora::ShapeCatalogue::Entries(en, shapes);
    });
    // Until the album's own screens exist, the way back lands on an empty album.
    for (const char* album : {kLetters.album, kNumbers.album})
        if (!e.scenes().has(album))
            e.scenes().define(album, [](engine::Engine& en) {
                layouts::addPersistentObjects(en);
                GameObject* g = en.createObject("ShapesManager");
                g->addComponent<ShapesManager>();
            });
}

// The shapes of a writing kind in catalogue order, as the catalogue reads them.
inline std::vector<ShapeDefinition> definitions(const Kind& kind, engine::Log& log) {
    return ShapeDefinition::LoadAll(kShapeDir, kind.prefix, log);
}

struct TracingScreen {
    testing_support::SceneDriver d;
    Kind kind = kLetters;

    TracingScreen() { defineClips(d.engine()); }

    // Opens shape `id` of the kind's catalogue the way the album does.
    void open(const Kind& k, int id, int noBahasa = 1, std::vector<ShapeDefinition> shapes = {}) {
        kind = k;
        defineAlbumStandIn(d.engine(), k, std::move(shapes));
        ASSERT_TRUE(d.boot(kAlbumStandIn));
        lumora::Root::instance->noBahasa = noBahasa;
        lumora::Root::instance->jenisMenulis = k.jenis;
        lumora::ShapesManager::Shape::selectedShapeID = id;
        d.frames(1);
        d.engine().loadScene(k.scene);
        d.frames(2);
        ASSERT_EQ(d.sceneName(), k.scene);
        ASSERT_NE(gm(), nullptr);
        ASSERT_NE(shape(), nullptr);
    }

    GameManager* gm() { return GameManager::instance.get(); }
    Shape* shape() { return gm() ? gm()->shape.get() : nullptr; }
    GameObject* root() { return &shape()->gameObject(); }
    Path* stroke(std::size_t k) { return shape()->paths.at(k).get(); }
    float fillOf(std::size_t k) { return stroke(k)->FillImage()->fillAmount(); }
    engine::Engine& e() { return d.engine(); }

    // A point of the shape's 600 x 600 box, on the screen.
    Vec2 onScreen(Vec2 box) {
        const float half = ShapeDefinition::kBoxSize / 2;
        return root()->transform().transformPoint(box - Vec2{half, half});
    }

    std::string text(const std::string& name) {
        auto* t = d.component<engine::ui::Text>(name);
        return t ? t->text() : std::string("<none>");
    }
    std::string anim(const std::string& name) {
        auto* a = d.component<engine::Animator>(name);
        return a ? a->currentState() : std::string("<none>");
    }
    int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    int played(const std::string& clip) { return count(d.sounds(), clip); }

    // The finger: pressed where it is, moved there, lifted; each takes one frame.
    void press(Vec2 p) {
        d.press(p);
        d.frames(1);
    }
    void move(Vec2 p) {
        d.move(p);
        d.frames(1);
    }
    void lift() {
        d.release();
        d.frames(1);
    }

    // A finger on the first stroke's start (the clock starts) rests there `seconds`, then lifts.
    void touchFirstStart(double seconds) {
        press(onScreen(current().strokes.front().Start()));
        d.wait(seconds);
        lift();
    }

    // A finger on the stroke's centre line from its start to its end, `step` box pixels a frame.
    void trace(const StrokeDefinition& s, bool thenLift = true, float step = 6);
    void traceAll(const ShapeDefinition& def) {
        for (const StrokeDefinition& s : def.strokes) trace(s);
    }
    ShapeDefinition current() {
        return definitions(kind, e().log())
            .at(static_cast<std::size_t>(ShapesManager::Shape::selectedShapeID));
    }
    int storedInt(const std::string& key) { return d.prefs().getInt(key); }
    bool stored(const std::string& key) { return d.prefs().hasKey(key); }
};

// The centre line of a stroke in box units, from its start to its end, `step` pixels apart.
inline std::vector<Vec2> centreLine(const StrokeDefinition& s, float step = 6) {
    if (s.fill == StrokeDefinition::FillMethod::Point) return {s.at};
    const int n = std::max(2, static_cast<int>(s.Length() / step));
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) out.push_back(s.PointAt(static_cast<float>(i) / n));
    return out;
}

inline void TracingScreen::trace(const StrokeDefinition& s, bool thenLift, float step) {
    const std::vector<Vec2> points = centreLine(s, step);
    press(onScreen(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i) move(onScreen(points[i]));
    if (thenLift) lift();
}

}  // namespace tracing_screen
