// The "rect" member of scene files: an object's rectangle, read into its RectTransform.
#include <nlohmann/json.hpp>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"

namespace engine {

void ReadRectMember(SceneObject& o, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        throw StoreError("an object of anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta expected");
    // Members missing from the JSON keep the RectData defaults, so an empty object gives centred
    // anchors and a size delta of 100 by 100.
    RectData d;
    for (auto& [key, v] : j.items()) {
        Vector2* target = key == "anchorMin"          ? &d.anchorMin
                          : key == "anchorMax"        ? &d.anchorMax
                          : key == "pivot"            ? &d.pivot
                          : key == "anchoredPosition" ? &d.anchoredPosition
                          : key == "sizeDelta"        ? &d.sizeDelta
                                                      : nullptr;
        // A misspelt key stops the read here instead of silently leaving a default in place.
        if (!target) throw StoreError("unknown member \"" + key + "\"");
        try {
            StoreValue<Vector2>::Read(v, *target, ctx);
        } catch (const StoreError& e) {
            throw StoreError(key + ": " + e.what());
        }
    }
    // Reached only after each member was read, so a bad one leaves the object's rectangle as it
    // was.
    ApplyRect(o, d);
}

}  // namespace engine
