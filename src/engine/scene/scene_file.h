#pragma once
// Scene files and templates share one form (see the application folder's documentation): objects with a name, tag,
// layer, active flag, placement, components with their stored fields, and children. Reading is all or nothing: an
// unknown type, member or value is an error that names the file, the object and the member.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/store.h"

namespace engine {

class SceneObject;
class Transform;

struct SceneFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Object members beyond the built-in ones ("rect", from the canvas), each with its reader.
void ReadRectMember(SceneObject& o, const Json& j, LoadContext& ctx);

class SceneFileMembers : public Service {
  public:
    explicit SceneFileMembers(Engine&) { Add("rect", ReadRectMember); }
    using Reader = std::function<void(SceneObject&, const Json&, LoadContext&)>;
    void Add(const std::string& member, Reader r) { readers_[member] = std::move(r); }
    const Reader* Find(const std::string& member) const {
        auto it = readers_.find(member);
        return it == readers_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Reader> readers_;
};

/// Layer names that scene files may use in place of numbers.
int LayerFromName(const std::string& name);

/// Makes the objects of a parsed document under `parent` (or at the root). `label` names the file in errors.
/// The objects' creation steps run once everything is read, as when the file's roots become active.
std::vector<SceneObject*> ReadSceneObjects(Engine& engine, const Json& doc, const std::string& label,
                                           Transform* parent = nullptr);
/// Reads a scene-form file of the application folder (path relative to it).
std::vector<SceneObject*> LoadSceneFile(Engine& engine, const std::string& relativePath, Transform* parent = nullptr);
/// A scene load: everything not kept on load is destroyed, then the file's objects are made.
void LoadScene(Engine& engine, const std::string& relativePath);

/// A template: a scene-form file kept as data, instantiated on demand.
class Template : public Object {
    VANTOR_CLASS(Template, Object, "Engine.Template")

  public:
    Template();
    Template(std::string label, std::shared_ptr<const Json> doc);
    ~Template() override;
    const std::string& label() const { return label_; }
    /// Makes the template's first root object (and its children) under `parent`.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    std::string ToString() const override { return "Template " + label_; }

  private:
    std::string label_;
    std::shared_ptr<const Json> doc_;
};

template <class C>
void Template::Describe(C& c) {
    c.Property("name", &Template::label);
}

class AssetTypes;
/// Makes templates a kind of asset (read from scene-form JSON).
void RegisterTemplateKind(AssetTypes& types);

/// Copies an object and its descendants: components by their stored fields, references inside the copied tree
/// pointing at the copies. The copy's creation steps run after its fields are set.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace engine
