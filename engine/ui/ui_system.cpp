/*
 * Keeps lists of the registered canvases and layouts and does the work that spans them. Drawing
 * and ray casting share one recursive walk over the sorted root canvases, which hands each graphic
 * its matrix, rectangle, depth and clip; the ray cast reverses the result to get the front-most
 * first. Layouts are rebuilt from the top of the tree down, on request or when the screen size
 * changes.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalog.h"

namespace engine::ui {

namespace {

// Path of sibling indices from the scene roots (persistent scene first), for tree order.
std::vector<int> treeKey(Engine& engine, const GameObject* g) {
    std::vector<int> key;
    // Collected from the object upwards and reversed below. The second child of root 3 in an
    // ordinary scene gets {1, 3, 1}; compared element by element, a parent sorts before its
    // descendants.
    for (const GameObject* p = g; p; p = p->parent()) key.push_back(p->siblingIndex());
    const GameObject* root = g;
    while (root->parent()) root = root->parent();
    key.push_back(root->scene() == &engine.persistentScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

// Walks one object and its descendants in draw order (a later sibling in front), handing
// every enabled graphic with its world matrix, rectangle and clip to f.
template <class F>
void walk(const GameObject& g, const Affine2& parentWorld, const Rect& parentRect,
          bool parentIsRect, const Rect* clip, int& depth, F& f) {
    // Returning here leaves out the whole subtree.
    if (!g.activeSelf()) return;
    const Transform& t = g.transform();
    Affine2 world;
    Rect r;
    bool isRect = false;
    Rect ownClip;
    const Rect* childClip = clip;
    // RectTransform is final: comparing the type is enough, and cheaper than a cast.
    if (typeid(t) == typeid(RectTransform)) {
        const auto* rt = static_cast<const RectTransform*>(&t);
        if (!parentIsRect && rt->drivingCanvas()) return;  // a root canvas of its own
        Affine2 local;
        rt->placeIn(parentRect, parentIsRect, r, local);
        world = parentWorld * local;
        isRect = true;
        // depth is shared by reference and counts graphics only, so numbers follow the draw order.
        // The graphic gets the clip of its ancestors; its own rectangle clips only its children.
        if (Graphic* gr = rt->graphic()) f(*gr, world, r, depth++, clip);
        if (rt->clipsChildren()) {
            ownClip = world.bounds(r);
            // Nested clips can only shrink. ownClip lives in this call, so the pointer handed down
            // is good only during the walk.
            if (clip) ownClip = intersect(ownClip, *clip);
            childClip = &ownClip;
        }
    } else {
        // A plain transform passes on its matrix and the clip but no rectangle, so a RectTransform
        // below it is placed without a parent rectangle.
        world = parentWorld * t.localMatrix();
    }
    for (GameObject* c : g.children()) walk(*c, world, r, isRect, childClip, depth, f);
}

template <class F>
void walkCanvases(const std::vector<Canvas*>& canvases, F& f) {
    // Runs on from one canvas to the next, so a graphic on a later canvas is always numbered above
    // those on earlier ones.
    int depth = 0;
    for (Canvas* c : canvases) {
        const RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        const Affine2 world = c->rootWorld();
        const Rect r = c->rootRect();
        if (Graphic* gr = rt->graphic()) f(*gr, world, r, depth++, nullptr);
        for (GameObject* ch : c->gameObject().children())
            walk(*ch, world, r, true, nullptr, depth, f);
    }
}

}  // namespace

Ui::Ui(Engine& engine) : Service(engine), screen_(engine.screenSize()) {
    engine.service<SpriteCatalog>();
}

void Ui::beginFrame() {
    syncScreen();
}

bool Ui::syncScreen() {
    const Vec2 s = engine_.screenSize();
    // An unchanged size returns early, which spares a full layout rebuild on every frame.
    if (s == screen_) return false;
    screen_ = s;
    forceRebuildLayouts();
    return true;
}

void Ui::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) engine_.log().warning(text);
}

void Ui::addCanvas(Canvas* c) {
    // Adding twice keeps one entry; otherwise the canvas would be walked twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void Ui::removeCanvas(Canvas* c) {
    std::erase(canvases_, c);
}
void Ui::addLayout(Component* c) {
    if (std::find(layouts_.begin(), layouts_.end(), c) == layouts_.end()) layouts_.push_back(c);
}
void Ui::removeLayout(Component* c) {
    std::erase(layouts_, c);
}

std::vector<Canvas*> Ui::rootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isLive() && c->isRootCanvas()) roots.push_back(c);
    if (roots.size() < 2) return roots;
    // The keys are built once per canvas, not in each comparison, since each one climbs to the
    // root.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    keyed.reserve(roots.size());
    for (Canvas* c : roots) keyed.emplace_back(treeKey(engine_, &c->gameObject()), c);
    // The sorting order decides first; equal orders fall back to the position in the tree.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder() != b.second->sortingOrder())
            return a.second->sortingOrder() < b.second->sortingOrder();
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].second;
    return roots;
}

void Ui::forEachGraphic(const std::function<void(const DrawItem&)>& visit) const {
    auto f = [&visit](Graphic& g, const Affine2& world, const Rect& r, int depth,
                      const Rect* clip) {
        // The item refers to values of the running walk, so visit must copy what it wants to keep.
        visit(DrawItem{g, world, r, depth, clip});
    };
    walkCanvases(rootCanvases(), f);
}

void Ui::forEachGraphic(const std::function<void(const DrawItem&)>& visit, int minOrder,
                        int maxOrder) const {
    auto f = [&visit](Graphic& g, const Affine2& world, const Rect& r, int depth,
                      const Rect* clip) {
        visit(DrawItem{g, world, r, depth, clip});
    };
    std::vector<Canvas*> canvases = rootCanvases();
    std::erase_if(canvases, [minOrder, maxOrder](const Canvas* c) {
        // The upper bound is excluded, so the ranges 0 to 10 and 10 to 20 never both visit a
        // canvas. Depths start at 0 within each call and cannot be compared between ranges.
        return c->sortingOrder() < minOrder || c->sortingOrder() >= maxOrder;
    });
    walkCanvases(canvases, f);
}

void Ui::raycast(Vec2 p, std::vector<RaycastResult>& out) const {
    out.clear();
    auto f = [&out, p](Graphic& g, const Affine2& w, const Rect& r, int depth, const Rect* clip) {
        if (!g.raycastTarget()) return;
        if (clip && !clip->contains(p)) return;  // clipped away: nothing there to touch
        if (w.b == 0 && w.c == 0) {              // axis-aligned: compare in screen space
            if (w.a == 0 || w.d == 0) return;
            // A negative scale swaps the edges, hence the min and max below: with a = -1 and tx =
            // 100, a rectangle from 0 to 40 spans 100 to 60.
            const float x0 = w.tx + w.a * r.x, x1 = w.tx + w.a * (r.x + r.width);
            const float y0 = w.ty + w.d * r.y, y1 = w.ty + w.d * (r.y + r.height);
            if (!(p.x >= std::min(x0, x1) && p.x <= std::max(x0, x1) && p.y >= std::min(y0, y1) &&
                  p.y <= std::max(y0, y1)))
                return;
        } else {
            const float det = w.determinant();
            if (det == 0 || !std::isfinite(det)) return;
            // With rotation or skew the point is taken into the graphic's own space, where its
            // rectangle is upright.
            if (!r.contains(w.inverse().apply(p))) return;
        }
        out.push_back(RaycastResult{&g.gameObject(), &g, p, depth});
    };
    walkCanvases(rootCanvases(), f);
    // The walk goes back to front, and callers want the front-most hit first.
    std::reverse(out.begin(), out.end());
}

void Ui::forceRebuildLayouts() {
    rebuild(nullptr);
}
void Ui::rebuildLayoutsUnder(const GameObject* root) {
    // rebuild() takes null to mean every layout, so a null root has to stop here.
    if (root) rebuild(root);
}

void Ui::rebuild(const GameObject* root) {
    struct Item {
        int depth;
        int kind;  // size fitters before the grid on the same object
        Component* c;
    };
    std::vector<Item> items;
    items.reserve(layouts_.size());
    for (Component* c : layouts_) {
        if (!c->isLive()) continue;
        int depth = 0;
        bool under = root == nullptr;
        for (const GameObject* g = &c->gameObject(); g; g = g->parent()) {
            // The root itself counts as under it. The climb goes on to the top regardless, because
            // the full depth is needed for sorting.
            if (g == root) under = true;
            ++depth;
        }
        if (!under) continue;
        // Whatever is not a size fitter is cast to GridLayoutGroup below without a check, so only
        // these two types may be registered.
        items.push_back({depth, dynamic_cast<ContentSizeFitter*>(c) ? 0 : 1, c});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Parents go first because their result can change the rectangle their children are laid
        // out in.
        return a.depth != b.depth ? a.depth < b.depth : a.kind < b.kind;
    });
    // Works on the collected items, so layouts_ itself is not being walked while layouts run.
    for (const Item& it : items) {
        if (it.kind == 0)
            static_cast<ContentSizeFitter*>(it.c)->apply();
        else
            static_cast<GridLayoutGroup*>(it.c)->layout();
    }
}

void forceRebuildLayouts(Engine& engine) {
    engine.service<Ui>().forceRebuildLayouts();
}

}  // namespace engine::ui
