#pragma once
// Shows one head variant of a skeleton character: the objects of the part whose id is the head index.
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/store.h"

namespace vantor {

struct PartInfo {
    std::int32_t id = 0;
    std::vector<engine::Ref<engine::SceneObject>> objs;
    template <class C>
    static void Describe(C& c) {
        c.Field("id", &PartInfo::id);
        c.Field("objs", &PartInfo::objs);
    }
};

class SkeletonChangePart : public engine::Component {
    VANTOR_CLASS(SkeletonChangePart, engine::Component, "SkeletonChangePart")

  public:
    std::vector<PartInfo> m_HeadParts;
    std::int32_t m_HeadIndex = 1;

    void Start() override { ChangeHead(m_HeadIndex); }
    /// Shows the objects of the part with that id and hides the others.
    void ChangeHead(std::int32_t index);
    std::int32_t HeadIndex() const { return m_HeadIndex; }
    void SetHeadIndex(std::int32_t index) {
        if (index != m_HeadIndex) ChangeHead(index);
    }
    void Test() { ChangeHead(m_HeadIndex); }
};

template <class C>
void SkeletonChangePart::Describe(C& c) {
    c.Field("m_HeadParts", &SkeletonChangePart::m_HeadParts);
    c.Field("m_HeadIndex", &SkeletonChangePart::m_HeadIndex).NotScripted();
    c.Property("HeadIndex", &SkeletonChangePart::HeadIndex, &SkeletonChangePart::SetHeadIndex);
    c.Method("ChangeHead", &SkeletonChangePart::ChangeHead);
    c.Method("Test", &SkeletonChangePart::Test);
}

}  // namespace vantor

// Parts cross to the scripts as tables of their fields.
namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::PartInfo> : std::true_type {};
}  // namespace script

namespace engine {
template <>
struct StoreValue<vantor::PartInfo> {
    static void Read(const Json& j, vantor::PartInfo& v, LoadContext& ctx);
    static void Write(const vantor::PartInfo& v, Json& j);
    static void Copy(vantor::PartInfo& d, const vantor::PartInfo& s, const CloneMap& m);
};
}  // namespace engine
