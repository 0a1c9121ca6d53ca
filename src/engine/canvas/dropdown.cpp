/*
 * Runs a drop-down: it holds the options and the chosen index, mirrors the choice in a caption,
 * and builds its open list from a template. Show copies the template, makes one item for each
 * option and lays a transparent blocker under the list. A click on an item passes through Choose
 * and a click on the blocker goes straight to Hide, which destroys both objects. A set list_ marks
 * the drop-down as open.
 */
#include "engine/canvas/dropdown.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/canvas/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void StoreValue<OptionData>::Read(const Json& j, OptionData& v, LoadContext& ctx) {
    // Members left out keep the value they had in v, while an unknown one is an error, so a
    // misspelt name does not pass silently.
    if (!j.is_object()) throw StoreError("an object of text and image expected");
    for (auto& [key, value] : j.items()) {
        if (key == "text") {
            StoreValue<std::string>::Read(value, v.text, ctx);
        } else if (key == "image") {
            StoreValue<std::shared_ptr<Sprite>>::Read(value, v.image, ctx);
        } else {
            throw StoreError("unknown member \"" + key + "\"");
        }
    }
}

void StoreValue<OptionData>::Write(const OptionData& v, Json& j) {
    j = Json::object();
    StoreValue<std::string>::Write(v.text, j["text"]);
}

namespace {

/// The child indices that lead from `from` down to `to` (none when `to` is not below `from`).
std::optional<std::vector<int>> PathBetween(const Transform* from, const Transform* to) {
    std::vector<int> path;
    // Climbs from the target and reverses the indices at the end. An empty path is a valid answer,
    // meaning both are the same transform; running out of parents gives none.
    for (const Transform* t = to; t != from; t = t->parent()) {
        if (!t || !t->parent()) return std::nullopt;
        path.push_back(t->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Transform* Follow(Transform* from, const std::vector<int>& path) {
    for (int i : path) {
        // Null when the copy has no child at some step.
        if (!from || i >= from->childCount()) return nullptr;
        from = from->GetChild(i);
    }
    return from;
}

/// The component of the same class at the same place in a copy of the tree that holds `c`.
template <class T>
T* Counterpart(const Transform* original, Transform* copy, const Ref<T>& c) {
    if (!c) return nullptr;
    // If the label is child 1 of child 0 in the original, the path is {0, 1}, and the same steps
    // through the copy reach its label.
    auto path = PathBetween(original, c->transform());
    if (!path) return nullptr;
    Transform* t = Follow(copy, *path);
    return t ? t->sceneObject()->template GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> o) {
    options_ = std::move(o);
    // Brings the index into the new range without an event. Set returns early when the index is
    // unchanged, though the text behind it may differ, so the caption is refreshed separately.
    Set(value_, false);
    RefreshShownValue();
}

void Dropdown::AddOption(OptionData o) {
    options_.push_back(std::move(o));
    RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<OptionData> o) {
    for (auto& e : o) options_.push_back(std::move(e));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int last = static_cast<int>(options_.size()) - 1;
    // With three options, 5 becomes 2. With none, last is -1 and is raised to 0, because clamp
    // needs an upper bound no lower than its lower one.
    v = std::clamp(v, 0, std::max(last, 0));
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged(v);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::RefreshShownValue() {
    // With no option to show, the caption is emptied and its image disabled.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size())
                                  ? &options_[static_cast<std::size_t>(value_)]
                                  : nullptr;
    if (auto* t = captionText.Get()) t->SetText(shown ? shown->text : std::string());
    if (auto* img = captionImage.Get()) {
        img->SetSprite(shown ? shown->image : nullptr);
        img->SetEnabled(shown && shown->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (list_ || !template_ || options_.empty() || !isActiveAndEnabled()) return;
    Transform* tpl = template_->transform();
    auto* itemToggle = tpl->sceneObject()->GetComponentInChildren<Toggle>(true);
    if (!itemToggle) {
        LogError("{}: the drop-down template has no item with a toggle", name());
        return;
    }
    // The path is taken in the template and followed in the copy, which has the same shape.
    auto itemPath = PathBetween(tpl, itemToggle->transform());
    if (!itemPath) return;

    SceneObject* list = Instantiate(*tpl->sceneObject(), transform(), false);
    list->SetName("Dropdown List");
    list_ = list;
    // The list draws over everything else of its canvas.
    auto* canvas = list->GetOrAddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30000;

    Transform* firstItem = Follow(list->transform(), *itemPath);
    Transform* itemParent = firstItem->parent();
    Transform* originalItem = itemToggle->transform();
    float step = 0;
    if (auto* rt = firstItem->sceneObject()->GetComponent<RectTransform>()) step = rt->rect().height;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        // The copy's own item serves option 0 and is cloned for the others, so a clone's text and
        // image are overwritten below.
        Transform* item = i == 0 ? firstItem : Instantiate(*firstItem->sceneObject(), itemParent, false)->transform();
        SceneObject* o = item->sceneObject();
        o->SetName("Item " + std::to_string(i) + ": " + options_[i].text);
        if (auto* t = Counterpart(originalItem, item, itemText)) t->SetText(options_[i].text);
        if (auto* img = Counterpart(originalItem, item, itemImage)) {
            img->SetSprite(options_[i].image);
            img->SetEnabled(static_cast<bool>(options_[i].image));
        }
        if (auto* rt = o->GetComponent<RectTransform>(); rt && i > 0) {
            // Clones start at the first item's position, so each moves down by its index: with a
            // step of 20, item 3 sits 60 lower.
            Vector2 p = rt->anchoredPosition();
            rt->SetAnchoredPosition({p.x, p.y - step * static_cast<float>(i)});
        }
        auto* toggle = o->GetComponent<Toggle>();
        // Marks the current choice without raising a change event.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        // A Ref rather than this, as an item's event may come after the drop-down is gone.
        Ref<Dropdown> self(this);
        int index = static_cast<int>(i);
        // The new state is ignored: clicking the item already chosen switches it off, yet still
        // ends in Choose, which leaves the value alone and closes the list.
        toggle->onValueChanged.Add([self, index](bool) {
            if (auto* d = self.Get()) d->Choose(index);
        });
        o->SetActive(true);
    }
    list->SetActive(true);
    AddBlocker(*canvas);
}

void Dropdown::AddBlocker(const Canvas& listCanvas) {
    const Canvas* below = nullptr;
    for (auto* t = transform(); t && !below; t = t->parent()) below = t->sceneObject()->GetComponent<Canvas>();
    if (!below) return;
    // Just under the list, over the rest of the root canvas: a click anywhere outside the list closes it.
    SceneObject* blocker = engine().scene().Create("Blocker", below->rootCanvas()->transform());
    blocker_ = blocker;
    // Anchors at opposite corners with no extra size stretch it over the whole root canvas.
    ApplyRect(*blocker, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* canvas = blocker->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerID = listCanvas.sortingLayerID;
    // One below the list's 30000, so items get the click before the blocker does.
    canvas->sortingOrder = listCanvas.sortingOrder - 1;
    // Invisible, but needed: raycasts find only graphics, so without an image the button would get
    // no clicks.
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* button = blocker->AddComponent<Button>();
    button->SetTargetGraphic(nullptr);  // stays clear when pressed
    Ref<Dropdown> self(this);
    button->onClick.Add([self] {
        if (auto* d = self.Get()) d->Hide();
    });
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    // Deferred: the list may be hidden from inside one of its own items' events, or the blocker's.
    for (Ref<SceneObject>* o : {&list_, &blocker_}) {
        // The references are cleared at once, so Show can open a new list even before the old one
        // is destroyed.
        if (auto* p = o->Get()) engine().scene().Destroy(p);
        *o = nullptr;
    }
}

}  // namespace engine
