#pragma once
// Look-ups that let the scripts reach the named parts of a form without searching the hierarchy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/store.h"

namespace vantor {

class UINodeBind : public engine::Component {
    VANTOR_CLASS(UINodeBind, engine::Component, "UINodeBind")

  public:
    struct Node {
        std::string name;
        engine::Ref<engine::SceneObject> gameObject;
    };
    /// The object of the first node of that name (exact), or null.
    engine::SceneObject* Get(const std::string& name) const;
    /// Nodes with an object and no name take the object's name.
    void Refresh();
    /// One Lua line per node: self.<name> = self:Get("<name>"); and a line feed.
    std::string GenerateCode() const;
    /// Five header lines that keep the form's object, rectangle and node binding on self, then one line per node
    /// fetched through self.nodeBind, each line ended by `lineBreak`.
    std::string GenerateCommonCode(const std::string& lineBreak = "\n") const;

    std::vector<Node> m_nodes;
    bool showRaycastTargetBounds = false;
};

template <class C>
void UINodeBind::Describe(C& c) {
    c.Field("m_nodes", &UINodeBind::m_nodes);
    c.Field("showRaycastTargetBounds", &UINodeBind::showRaycastTargetBounds).NotScripted();
    c.Method("Get", &UINodeBind::Get);
}

/// Objects of a form by index, set in the scene.
class ChildObjectFinder : public engine::Component {
    VANTOR_CLASS(ChildObjectFinder, engine::Component, "ChildObjectFinder")

  public:
    /// The object at index, or null (with an error) outside the array.
    engine::SceneObject* GetObject(int index) const;
    std::vector<std::string> fieldNames;
    std::vector<engine::Ref<engine::SceneObject>> refObjects;
};

template <class C>
void ChildObjectFinder::Describe(C& c) {
    c.Method("GetObject", &ChildObjectFinder::GetObject);
    c.Field("fieldNames", &ChildObjectFinder::fieldNames);
    c.Field("refObjects", &ChildObjectFinder::refObjects);
}

}  // namespace vantor

namespace engine {
/// {"name": ..., "gameObject": {"object": PATH}}
template <>
struct StoreValue<vantor::UINodeBind::Node> {
    static void Read(const Json& j, vantor::UINodeBind::Node& v, LoadContext& ctx);
    static void Write(const vantor::UINodeBind::Node& v, Json& j);
    static void Copy(vantor::UINodeBind::Node& d, const vantor::UINodeBind::Node& s, const CloneMap& m) {
        d.name = s.name;
        StoreValue<Ref<SceneObject>>::Copy(d.gameObject, s.gameObject, m);
    }
};
}  // namespace engine
