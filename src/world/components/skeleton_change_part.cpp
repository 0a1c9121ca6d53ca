/*
 * Switches head variants by activating and hiding scene objects, and loads, saves and clones the
 * part list behind them.
 */
#include "world/components/skeleton_change_part.h"

#include <nlohmann/json.hpp>

namespace vantor {

void SkeletonChangePart::ChangeHead(std::int32_t index) {
    // Without parts the index is not stored either.
    if (m_HeadParts.empty()) return;
    m_HeadIndex = index;
    for (auto& part : m_HeadParts) {
        // Parts sharing the id all show; an id that no part has hides every listed object.
        for (auto& o : part.objs)
            if (o) o->SetActive(part.id == index);
    }
}

}  // namespace vantor

namespace engine {

void StoreValue<vantor::PartInfo>::Read(const Json& j, vantor::PartInfo& v, LoadContext& ctx) {
    if (auto it = j.find("id"); it != j.end()) StoreValue<std::int32_t>::Read(*it, v.id, ctx);
    if (auto it = j.find("objs"); it != j.end()) StoreValue<decltype(v.objs)>::Read(*it, v.objs, ctx);
}

void StoreValue<vantor::PartInfo>::Write(const vantor::PartInfo& v, Json& j) {
    j = Json::object();
    StoreValue<std::int32_t>::Write(v.id, j["id"]);
    StoreValue<decltype(v.objs)>::Write(v.objs, j["objs"]);
}

// The object references are copied with the clone map, which a plain assignment would leave out.
void StoreValue<vantor::PartInfo>::Copy(vantor::PartInfo& d, const vantor::PartInfo& s, const CloneMap& m) {
    d.id = s.id;
    StoreValue<decltype(d.objs)>::Copy(d.objs, s.objs, m);
}

}  // namespace engine
