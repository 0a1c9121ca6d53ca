/*
 * Turns trees of canvases into draw calls and answers raycasts from the same data. Layout places
 * each active root canvas and lays out the rectangles below it; Collect then sorts the graphics
 * into entries, one for each root canvas and one for each nested canvas that overrides sorting;
 * BuildMeshes refreshes changed graphics and merges each entry into batches. Draw runs as an
 * overlay callback of the render scene and submits those batches. Raycast reads the entries too,
 * so it sees the interface as of the last Collect. Canvases and graphics are held by raw pointer
 * and must be removed before they are destroyed.
 */
#include "engine/canvas/canvas_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// The result depends on the order of the calls, so the same graphics drawn in another order give
// another signature.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
std::uint64_t Bits(float f) {
    // Takes the exact bit pattern, so even the smallest change of a float counts as a change.
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// An empty optional means no clipping, so the other rectangle stands alone. Rectangles that do not
// meet give a zero size rather than an empty optional, which would unclip everything: x 0 to 10
// against 20 to 30 gives x 20, width 0.
std::optional<Rect> Intersect(std::optional<Rect> a, std::optional<Rect> b) {
    if (!a) return b;
    if (!b) return a;
    float x0 = std::max(a->x, b->x), y0 = std::max(a->y, b->y);
    float x1 = std::min(a->xMax(), b->xMax()), y1 = std::min(a->yMax(), b->yMax());
    return Rect{x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

/// The world-space box of a rectangle's corners.
Rect WorldBox(const RectTransform& rt) {
    // The box is aligned to the axes, so a rotated rectangle yields the larger box around its
    // corners.
    auto c = rt.GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

CanvasSystem& CanvasSystem::Of(Engine& e) {
    if (auto* s = e.FindSystem<CanvasSystem>()) return *s;
    auto s = std::make_shared<CanvasSystem>(e);
    auto* raw = s.get();
    e.AddSystem(s);
    // The callback holds a plain pointer, so the system has to be alive whenever the render scene
    // runs its overlays.
    e.Get<RenderScene>().overlays.push_back([raw](Camera* cam) { raw->Draw(cam); });
    return *raw;
}

void CanvasSystem::AddCanvas(Canvas* c) {
    canvases_.push_back(c);
    structureDirty_ = true;
}
void CanvasSystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
    // Entries go at once instead of at the next Collect, because Draw and Raycast follow their
    // canvas pointer in between.
    std::erase_if(entries_, [&](const Entry& e) { return e.canvas == c; });
    structureDirty_ = true;
}
void CanvasSystem::AddGraphic(Graphic* g) {
    graphics_.push_back(g);
    structureDirty_ = true;
}
void CanvasSystem::RemoveGraphic(Graphic* g) {
    std::erase(graphics_, g);
    for (auto& e : entries_) std::erase(e.graphics, g);
    structureDirty_ = true;
}

void CanvasSystem::OnFrame(FrameStage s) {
    if (s == FrameStage::Layout) Layout();
    if (s == FrameStage::Meshes) {
        Collect();
        BuildMeshes();
    }
}

void CanvasSystem::Update() {
    // Layout has to come first: Collect takes the mask clips from world corners, which are stale
    // until the rectangles are laid out.
    Layout();
    Collect();
    BuildMeshes();
}

Vector2 CanvasSystem::Screen() const {
    auto& dev = engine_.device();
    return {static_cast<float>(dev.screenWidth), static_cast<float>(dev.screenHeight)};
}

void CanvasSystem::Place(Canvas* c, Vector2 screen) {
    if (c->renderMode == static_cast<int>(RenderMode::WorldSpace)) return;
    auto* rt = c->rectTransform();
    // An enabled scaler overwrites the canvas's own scaleFactor at each placing; a value set by
    // hand lasts only without one.
    if (auto* scaler = c->sceneObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        c->scaleFactor = scaler->FactorFor(screen);
    float f = c->scaleFactor > 0 ? c->scaleFactor : 1.f;
    // The canvas is measured in scaled units: a 1600x1200 screen at factor 2 gives a size of
    // 800x600, and the scale of 2 below brings it back to 1600x1200 pixels.
    Vector2 size = screen / f;
    // With both anchors at zero the size delta is the size itself. It is applied only on a
    // difference, since Walk treats a new rectangle version as a reason to rebuild graphics.
    if (rt->sizeDelta() != size || rt->anchorMin() != Vector2(0) || rt->anchorMax() != Vector2(0)) {
        rt->Apply({{0, 0}, {0, 0}, rt->pivot(), {0, 0}, size});
    }
    Vector3 pos{0}, scale{f, f, f};
    glm::quat rot{1, 0, 0, 0};
    Camera* cam = c->ViewCamera();
    if (!cam) {
        // The transform sits at the pivot, so a centred pivot on a 1600x1200 screen goes to (800,
        // 600) and the lower left corner lands on the origin.
        pos = {screen.x * rt->pivot().x, screen.y * rt->pivot().y, 0};
    } else {
        auto* ct = cam->transform();
        float d = c->planeDistance;
        // The height the camera sees at the plane distance. A field of view of 60 degrees at
        // distance 100 gives 2 * 100 * tan(30), about 115.5; a canvas 600 units high is then
        // scaled by about 0.192 to fill it.
        float worldH =
            cam->orthographic ? cam->orthographicSize * 2 : 2 * d * std::tan(glm::radians(cam->fieldOfView) / 2);
        float s = worldH / std::max(size.y, 1.f);
        scale = {s, s, s};
        rot = ct->rotation();
        // The distance from the view's centre to the pivot, in world units; zero for a centred
        // pivot.
        Vector2 off = (rt->pivot() - Vector2(0.5f)) * size * s;
        pos = ct->position() + ct->forward() * d + ct->right() * off.x + ct->up() * off.y;
    }
    auto* t = c->transform();
    // Written only on a difference: transform change counts are part of the batch signature, so
    // needless writes could rebuild batches of a still interface.
    if (!ApproxEqual(t->position(), pos)) t->SetPosition(pos);
    if (!ApproxEqual(t->localScale(), scale)) t->SetLocalScale(scale);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    if (std::abs(glm::dot(t->rotation(), rot)) < 1 - 1e-6f) t->SetRotation(rot);
}

void CanvasSystem::Walk(Canvas* c, std::vector<std::pair<Transform*, Rect>>& stack, bool announce) {
    // Parents before children. Each step carries its parent's rectangle, so that no rectangle looks its parent
    // up again.
    stack.assign(1, {c->transform(), c->rectTransform()->parentRect()});
    while (!stack.empty()) {
        auto [t, parent] = stack.back();
        stack.pop_back();
        auto* o = t->sceneObject();
        // Below an active root, active itself is active in the hierarchy; and while the root is being enabled
        // its children are not marked active yet.
        if (!o->activeSelf()) continue;
        Rect own{0, 0, 0, 0};  // what children of a plain transform measure from
        if (auto* r = o->GetComponent<RectTransform>()) {
            // The root's own rectangle was just set by Place and must not be laid out again from a
            // parent.
            if (t != c->transform()) r->RelayoutIn(parent);
            Rect rr = r->rectIn(parent);
            own = rr;
            // Without announce the recorded size and version stay as they were, so the frame's own
            // layout still notices the change and reports it.
            if (announce) {
                Vector2 sz{rr.width, rr.height};
                bool resized = sz != r->announcedSize;
                // A new version at the same size, such as a moved pivot, still dirties the
                // vertices, but only a new size is reported to listeners.
                if (resized || r->version() != r->laidOutVersion) {
                    for (auto& comp : o->components())
                        if (auto* g = comp->As<Graphic>()) g->SetVerticesDirty();
                }
                r->laidOutVersion = r->version();
                if (resized) {
                    r->announcedSize = sz;
                    resized_.push_back(o);
                }
            }
        }
        // Pushed last to first, so that the first child is popped and laid out first.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back({*it, own});
    }
}

void CanvasSystem::LayOut(Canvas* c) {
    // A nested canvas is skipped, as its rectangles are laid out by the walk of its root.
    if (!c->isActiveAndEnabled() || c->rootCanvas() != c || !c->rectTransform()) return;
    Place(c, Screen());
    std::vector<std::pair<Transform*, Rect>> stack;  // a canvas may be enabled from inside the frame's walk
    Walk(c, stack, false);
}

void CanvasSystem::Layout() {
    Vector2 screen = Screen();
    resized_.clear();
    for (auto* c : canvases_) {
        if (!c->isActiveAndEnabled() || c->rootCanvas() != c || !c->rectTransform()) continue;
        Place(c, screen);
        Walk(c, layoutStack_, true);
    }
    // Handlers run only after the loop above, because one that enables or disables a canvas
    // changes the list being iterated.
    if (resized_.empty()) return;
    // A handler may lay the canvases out again: it gets a list of its own.
    std::vector<SceneObject*> changed;
    changed.swap(resized_);
    for (auto* o : changed) {
        Ref<SceneObject> alive(o);
        if (alive) sizeChanged(o);
    }
}

void CanvasSystem::Collect() {
    // Last frame's entries are taken over by canvas, with their buffers; the rest are released at the end.
    std::vector<Entry>& previous = previous_;
    previous.swap(entries_);
    entries_.clear();
    auto take = [&](Canvas* c) -> Entry& {
        for (auto& e : previous) {
            if (e.canvas == c) {
                // Batches, signature and GPU buffer move along, which lets BuildMeshes skip an
                // entry whose content turns out the same.
                entries_.push_back(std::move(e));
                // Taken: no other canvas matches it. (Resetting the whole entry would make a new GPU buffer.)
                e.canvas = nullptr;  // NOLINT(bugprone-use-after-move)
                entries_.back().graphics.clear();
                entries_.back().clips.clear();
                entries_.back().alphas.clear();
                return entries_.back();
            }
        }
        entries_.emplace_back();
        entries_.back().canvas = c;
        return entries_.back();
    };
    for (auto* root : canvases_) {
        if (!root->isActiveAndEnabled() || root->rootCanvas() != root) continue;
        take(root);
        auto& stack = visits_;
        // Visits hold the entry's index rather than a reference, since taking another entry may
        // reallocate the vector.
        stack.assign(1, {root->transform(), entries_.size() - 1, std::nullopt, 1.f});
        int depth = 0;
        while (!stack.empty()) {
            Visit it = stack.back();
            stack.pop_back();
            auto* o = it.t->sceneObject();
            if (!o->activeInHierarchy()) continue;
            // A nested canvas that does not override sorting adds its graphics to the entry around
            // it. One that does gets its own entry, but still inherits the clip and alpha of its
            // parents.
            if (auto* c = o->GetComponent<Canvas>(); c && c != root && c->isActiveAndEnabled() && c->overrideSorting) {
                take(c);
                it.entry = entries_.size() - 1;
            }
            // A group of 0.5 inside another of 0.5 gives 0.25; if the inner one ignores its
            // parents, it gives 0.5.
            if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled())
                it.alpha = g->ignoreParentGroups ? g->alpha() : it.alpha * g->alpha();
            // A mask's clip is kept apart and handed to the children only: graphics on the mask's
            // own object use the clip from above.
            std::optional<Rect> ownClip = it.clip;
            for (auto& comp : o->components()) {
                if (auto* gr = comp->As<Graphic>(); gr && gr->isActiveAndEnabled()) {
                    // Depth counts in hierarchy order through the whole root, nested canvases
                    // included, and restarts at 0 for the next root.
                    gr->depth_ = depth++;
                    auto& e = entries_[it.entry];
                    e.graphics.push_back(gr);
                    e.clips.push_back(it.clip);
                    e.alphas.push_back(it.alpha);
                }
                if (auto* m = comp->As<RectMask2D>(); m && m->isActiveAndEnabled())
                    if (auto* rt = o->GetComponent<RectTransform>()) ownClip = Intersect(it.clip, WorldBox(*rt));
            }
            const auto& kids = it.t->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, it.entry, ownClip, it.alpha});
        }
    }
    previous.clear();
    // Draw order: sorting layer, sorting order, then the order collected (hierarchy). An insertion sort: stable,
    // and without the scratch buffer of a library sort, over the few canvases of a screen.
    auto before = [](const Entry& a, const Entry& b) {
        // Layers compare by their value in the layer order; the ID only names a layer.
        int la = SortingLayer::GetLayerValueFromID(a.canvas->sortingLayerID);
        int lb = SortingLayer::GetLayerValueFromID(b.canvas->sortingLayerID);
        if (la != lb) return la < lb;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    };
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(entries_[j], entries_[j - 1]); --j)
            std::swap(entries_[j], entries_[j - 1]);
    }
    structureDirty_ = false;
}

void CanvasSystem::BuildMeshes() {
    auto& dev = engine_.Get<GraphicsDevice>();
    // A rebuild may move every glyph of a font (its atlas grew), which marks the texts built before it dirty
    // again: they are built once more in the same frame so that nothing is drawn from the old atlas.
    for (int pass = 0; pass < 3; ++pass) {
        bool any = false;
        // Goes by index, so the loop stays valid should a rebuild add to the list.
        for (std::size_t i = 0; i < graphics_.size(); ++i) {
            if (auto* g = graphics_[i]; g->isActiveAndEnabled() && g->Rebuild()) {
                ++dev.stats().meshBuilds;
                any = true;
            }
        }
        if (!any) break;
    }
    for (auto& e : entries_) {
        // The signature covers what the merged vertices and batches are made from. The view matrix
        // is left out, because it is applied only in Draw.
        std::uint64_t sig = 0;
        for (std::size_t i = 0; i < e.graphics.size(); ++i) {
            auto* g = e.graphics[i];
            sig = Mix(sig, reinterpret_cast<std::uintptr_t>(g));
            sig = Mix(sig, g->version());
            sig = Mix(sig, g->transform()->changeCount());
            sig = Mix(sig, Bits(e.alphas[i]));
            sig = Mix(sig, reinterpret_cast<std::uintptr_t>(g->mainTexture()));
            sig = Mix(sig, reinterpret_cast<std::uintptr_t>(g->material().get()));
            if (e.clips[i]) {
                sig = Mix(Mix(Mix(Mix(sig, Bits(e.clips[i]->x)), Bits(e.clips[i]->y)), Bits(e.clips[i]->width)),
                          Bits(e.clips[i]->height));
            }
        }
        // An equal signature is not enough: a buffer filled under another device generation has to
        // be filled again.
        if (e.built && sig == e.signature && e.uploadedGeneration == GraphicsDevice::LiveGeneration()) continue;
        e.signature = sig;
        e.built = true;
        e.vertices.Clear();
        e.batches.clear();
        for (std::size_t i = 0; i < e.graphics.size(); ++i) {
            auto* g = e.graphics[i];
            const auto& m = g->mesh();
            // Skipped before the batch test, so an empty graphic between two matching ones does
            // not split their batch.
            if (m.indices.empty()) continue;
            Texture* tex = g->mainTexture();
            Material* mat = g->material().get();
            // Only neighbours merge, which keeps the draw order: textures A, B, A make three
            // batches.
            if (e.batches.empty() || e.batches.back().texture != tex || e.batches.back().material != mat ||
                e.batches.back().clip != e.clips[i]) {
                e.batches.push_back({static_cast<std::uint32_t>(e.vertices.indices.size()), 0, tex, mat, e.clips[i]});
            }
            // Positions are baked into world space, so one draw call can cover graphics with
            // different transforms.
            const glm::mat4& w = g->transform()->localToWorldMatrix();
            auto base = static_cast<std::uint32_t>(e.vertices.vertices.size());
            float alpha = e.alphas[i];
            // Copied by value: the graphic keeps its unfaded mesh, and alpha does not compound
            // from one build to the next.
            for (auto v : m.vertices) {
                v.position = Vector3(w * glm::vec4(v.position, 1));
                if (alpha < 1) {
                    // Alpha is the top byte, and adding 0.5 rounds it: 255 at alpha 0.5 becomes
                    // 128.
                    auto a = static_cast<std::uint32_t>(static_cast<float>(v.color >> 24) * alpha + 0.5f);
                    v.color = (v.color & 0xffffffu) | (a << 24);
                }
                e.vertices.vertices.push_back(v);
            }
            // Indices are shifted to the merged list: after a first quad of 4 vertices, index 0 of
            // the next becomes 4.
            for (auto idx : m.indices) e.vertices.indices.push_back(base + idx);
            e.batches.back().count += static_cast<std::uint32_t>(m.indices.size());
        }
        if (dev.hasContext()) {
            e.gpu->Upload(e.vertices.vertices, e.vertices.indices);
            e.uploadedGeneration = GraphicsDevice::LiveGeneration();
        }
    }
}

void CanvasSystem::Draw(Camera* cam) {
    auto& dev = engine_.Get<GraphicsDevice>();
    if (!dev.hasContext()) return;
    glm::mat4 vp;
    if (cam) {
        vp = cam->viewProjection();
    } else {
        // One world unit is one pixel, with the origin at the lower left.
        vp = glm::orthoLH_NO(0.f, static_cast<float>(dev.width()), 0.f, static_cast<float>(dev.height()), -1000.f,
                             1000.f);
    }
    for (auto& e : entries_) {
        Canvas* root = e.canvas->rootCanvas();
        if (!root) continue;
        bool world = root->renderMode == static_cast<int>(RenderMode::WorldSpace);
        if (cam) {
            // A world canvas shows in each camera whose culling mask has its layer; a canvas bound
            // to a camera shows in that one alone.
            if (world ? !(cam->cullingMask & (1 << (root->sceneObject()->layer() & 31))) : root->ViewCamera() != cam)
                continue;
        } else if (root->ViewCamera() || world) {
            continue;
        }
        for (auto& b : e.batches) {
            std::optional<Rect> scissor;
            if (b.clip) {
                if (!cam) {
                    scissor = b.clip;
                } else {
                    // The clip is in world units and the scissor in pixels, so two opposite
                    // corners are projected. Their order may flip on the way, hence the minimum
                    // and the absolute difference.
                    Vector3 p0 = cam->WorldToScreenPoint({b.clip->x, b.clip->y, root->transform()->position().z});
                    Vector3 p1 =
                        cam->WorldToScreenPoint({b.clip->xMax(), b.clip->yMax(), root->transform()->position().z});
                    scissor =
                        Rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
                }
            }
            dev.SetScissor(scissor);
            dev.Draw(*e.gpu, b.first, b.count, b.material, b.texture, vp);
        }
        // Cleared so that the last clip does not cut what is drawn next.
        dev.SetScissor(std::nullopt);
    }
}

std::vector<RaycastResult> CanvasSystem::Raycast(Vector2 screen) {
    std::vector<RaycastResult> out;
    // Overlays lie above every camera's canvases; among cameras, the deepest draws last.
    std::vector<const Entry*> order;
    for (auto& e : entries_) order.push_back(&e);
    auto camDepth = [](const Entry* e) {
        auto* root = e->canvas->rootCanvas();
        Camera* c = root ? root->ViewCamera() : nullptr;
        // Overlays get a depth beyond any usual camera's and sort last, and the reverse loop below
        // visits them first. The stable sort keeps draw order among equals.
        return c ? c->depth : 1e30f;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Entry* a, const Entry* b) { return camDepth(a) < camDepth(b); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Entry& e = **it;
        Canvas* root = e.canvas->rootCanvas();
        Camera* cam = root ? root->ViewCamera() : nullptr;
        for (std::size_t i = e.graphics.size(); i-- > 0;) {
            Graphic* g = e.graphics[i];
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (e.clips[i] && !cam && !e.clips[i]->Contains(screen)) continue;
            bool blocked = false;
            // Any enabled group on the way up can take the graphic out of raycasts. A group that
            // ignores its parents ends the search, but only after its own flag has counted.
            for (auto* t = g->transform(); t; t = t->parent()) {
                if (auto* grp = t->sceneObject()->GetComponent<CanvasGroup>(); grp && grp->enabled()) {
                    if (!grp->blocksRaycasts) blocked = true;
                    if (grp->ignoreParentGroups) break;
                }
            }
            if (blocked || !g->Raycast(screen, cam)) continue;
            RaycastResult r;
            r.sceneObject = g->sceneObject();
            r.depth = g->depth();
            r.sortingLayer = e.canvas->sortingLayerID;
            r.sortingOrder = e.canvas->sortingOrder;
            r.screenPosition = screen;
            r.worldPosition = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, root->planeDistance})
                                  : Vector3(screen.x, screen.y, 0);
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace engine
