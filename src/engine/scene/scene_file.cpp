/*
 * Builds trees of scene objects from parsed JSON and copies existing trees. Both work in two
 * passes: first the objects and components are made under an inactive root, then stored fields are
 * filled in, when every object they may refer to exists. Activating the root comes last and starts
 * the creation steps with the fields in place. Files, templates and whole scene loads all lead to
 * ReadSceneObjects, while Instantiate for an existing object uses CopyTree and a map from
 * originals to copies.
 */
#include "engine/scene/scene_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/app_assets.h"
#include "engine/assets/asset_types.h"
#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/stored_field_reader.h"
#include "engine/scene/transform.h"

namespace engine {

// Number 3 has no name here, so a file has to give it as a number. An unknown name throws
// StoreError, to which Build adds the file and the object's path.
int LayerFromName(const std::string& name) {
    if (name == "Default") return 0;
    if (name == "TransparentFX") return 1;
    if (name == "Ignore Raycast") return 2;
    if (name == "Water") return 4;
    if (name == "UI") return 5;
    throw StoreError(fmt::format("unknown layer \"{}\"", name));
}

namespace {

const char* const kObjectMembers[] = {"name",     "tag",   "layer",      "active",  "position",
                                      "rotation", "scale", "components", "children"};

// A component whose fields are still to be read. The json pointer leads into the caller's
// document, which must outlive the read.
struct PendingComponent {
    Component* component;
    const Json* json;
    std::string where;
};

// Holds the state of one read. It is also the context handed to the value readers, which lets a
// stored value look up objects of the same file by path or load assets.
class Reader final : public LoadContext {
  public:
    Reader(Engine& e, std::string label) : engine_(e), label_(std::move(label)) {}

    std::vector<SceneObject*> Read(const Json& doc, Transform* parent) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw SceneFileError(label_ + ": a scene file is an object with an \"objects\" array");
        try {
            for (auto& [key, v] : doc.items())
                if (key != "objects") Fail("", fmt::format("unknown member \"{}\"", key));
            for (auto& entry : doc["objects"]) Build(entry, parent, "");
            // Fields are read after all entries are built, so a component in the first object can
            // refer to an object that comes later in the file.
            for (auto& p : pending_) ReadFields(p);
        } catch (...) {
            // Makes the read all or nothing: destroying the roots takes their descendants along,
            // and the caught exception is then passed on unchanged.
            for (auto& r : roots_)
                if (auto* o = r.Get()) engine_.scene().DestroyImmediate(o);
            throw;
        }
        // Creation steps run now, as each root becomes active.
        std::vector<SceneObject*> out;
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            // The creation steps of an earlier root may have destroyed this one, so its reference
            // is checked. The index i pairs a root with its stored flag, as Build appends to both
            // lists for each root.
            SceneObject* o = roots_[i].Get();
            if (!o) continue;
            // For a root stored as inactive this changes nothing, and its creation steps wait
            // until something activates it.
            o->SetActive(rootActive_[i]);
            out.push_back(o);
        }
        return out;
    }

    // Searches the roots of this read and not the whole scene. The path "A/B/C" is split into the
    // root name "A" and "B/C", which is looked up from that root's transform; without a slash the
    // root itself is the answer.
    SceneObject* FindObject(const std::string& path) override {
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& r : roots_) {
            SceneObject* o = r.Get();
            if (!o || o->name() != first) continue;
            if (slash == std::string::npos) return o;
            if (auto* t = o->transform()->Find(path.substr(slash + 1))) return t->sceneObject();
        }
        return nullptr;
    }

    std::shared_ptr<Object> LoadAsset(const std::string& path, const ClassInfo& cls) override {
        return engine_.Get<AppAssets>().Load(path, cls);
    }

  private:
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        if (where.empty()) throw SceneFileError(label_ + ": " + what);
        throw SceneFileError(fmt::format("{}: object \"{}\": {}", label_, where, what));
    }

    // Turns a StoreError, which knows just the value, into a SceneFileError that also names the
    // file, the object and the member.
    template <class T>
    void ReadValue(const Json& j, T& out, const std::string& where, const char* member) {
        try {
            StoreValue<T>::Read(j, out, *this);
        } catch (const StoreError& e) {
            Fail(where, fmt::format("{}: {}", member, e.what()));
        }
    }

    // Makes one object with its components, then calls itself for the children. An empty
    // parentPath marks a root entry, even when parent is set, because parent may be an object from
    // outside the file.
    SceneObject* Build(const Json& entry, Transform* parent, const std::string& parentPath) {
        if (!entry.is_object()) Fail(parentPath, "an object entry must be a JSON object");
        std::string name = "New Object";
        // The object's own path is not known before its name is read, so an error here is reported
        // against the parent.
        if (entry.contains("name")) ReadValue(entry["name"], name, parentPath, "name");
        // Under the parent path "Menu", the name "Button" gives "Menu/Button".
        std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        auto& members = engine_.Get<SceneFileMembers>();
        // Keys are checked before Create, so an entry with an unknown member fails without making
        // an object.
        for (auto& [key, v] : entry.items()) {
            bool known =
                std::find(std::begin(kObjectMembers), std::end(kObjectMembers), key) != std::end(kObjectMembers);
            if (!known && !members.Find(key)) Fail(where, fmt::format("unknown member \"{}\"", key));
        }
        SceneObject* o = engine_.scene().Create(name, parent);
        // Recorded at once, so that a failure further down can still find this root and destroy
        // it.
        if (parentPath.empty()) roots_.push_back(o);
        bool active = true;
        if (entry.contains("active")) ReadValue(entry["active"], active, where, "active");
        if (parentPath.empty()) {
            rootActive_.push_back(active);
            // This comes before any component is added: Attach would otherwise call Awake on a
            // component whose fields have not been read.
            o->SetActive(false);  // creation steps wait until the whole file is read
        } else {
            o->SetActive(active);
        }
        if (entry.contains("tag")) {
            std::string tag;
            ReadValue(entry["tag"], tag, where, "tag");
            o->SetTag(tag);
        }
        if (entry.contains("layer")) {
            auto& l = entry["layer"];
            int layer = 0;
            if (l.is_string()) {
                try {
                    layer = LayerFromName(l.get<std::string>());
                } catch (const StoreError& e) {
                    Fail(where, std::string("layer: ") + e.what());
                }
            } else {
                ReadValue(l, layer, where, "layer");
            }
            // The range covers numbers from the file; the names above all give values inside it.
            if (layer < 0 || layer > 31) Fail(where, "layer: a layer is 0 to 31");
            o->SetLayer(layer);
        }
        auto* t = o->transform();
        if (entry.contains("position")) {
            glm::vec3 p;
            ReadValue(entry["position"], p, where, "position");
            t->SetLocalPosition(p);
        }
        if (entry.contains("rotation")) {
            glm::vec3 r;
            ReadValue(entry["rotation"], r, where, "rotation");
            t->SetLocalEulerAngles(r);
        }
        if (entry.contains("scale")) {
            glm::vec3 s{1};
            ReadValue(entry["scale"], s, where, "scale");
            t->SetLocalScale(s);
        }
        if (entry.contains("components")) {
            auto& comps = entry["components"];
            if (!comps.is_array()) Fail(where, "components: an array expected");
            for (auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    Fail(where, "components: each needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                auto* cls = engine_.classes().Find(type);
                if (!cls) Fail(where, fmt::format("component \"{}\": unknown type", type));
                if (!cls->addTo) Fail(where, fmt::format("component \"{}\": not a component that can be added", type));
                Component* c = nullptr;
                try {
                    c = o->AddComponent(*cls);
                } catch (const std::exception& e) {
                    Fail(where, fmt::format("component \"{}\": {}", type, e.what()));
                }
                // Only the component and its place in the document are kept here; ReadFields does
                // the rest in the second pass.
                pending_.push_back({c, &cj, where});
            }
        }
        // These readers run when the object's components exist but its children do not. Built-in
        // members without a registered reader are passed over.
        for (auto& [key, v] : entry.items()) {
            if (auto* r = members.Find(key)) {
                try {
                    (*r)(*o, v, *this);
                } catch (const StoreError& e) {
                    Fail(where, fmt::format("{}: {}", key, e.what()));
                }
            }
        }
        if (entry.contains("children")) {
            auto& kids = entry["children"];
            if (!kids.is_array()) Fail(where, "children: an array expected");
            for (auto& k : kids) Build(k, t, where);
        }
        return o;
    }

    void ReadFields(const PendingComponent& p) {
        for (auto& [key, v] : p.json->items()) {
            // Build has already used this key to choose the class; it is not a stored field.
            if (key == "type") continue;
            try {
                ReadStoredField(*p.component, key, v, *this);
            } catch (const std::exception& e) {
                Fail(p.where, e.what());
            }
        }
    }

    Engine& engine_;
    std::string label_;
    std::vector<Ref<SceneObject>> roots_;
    std::vector<bool> rootActive_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

std::vector<SceneObject*> ReadSceneObjects(Engine& engine, const Json& doc, const std::string& label,
                                           Transform* parent) {
    Reader r(engine, label);
    return r.Read(doc, parent);
}

// Failures to read or parse the text are rethrown as SceneFileError, so callers handle one type
// for both the file and its content.
std::vector<SceneObject*> LoadSceneFile(Engine& engine, const std::string& relativePath, Transform* parent) {
    std::string text;
    try {
        text = engine.Get<AppAssets>().ReadText(relativePath);
    } catch (const std::exception& e) {
        throw SceneFileError(e.what());
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw SceneFileError(fmt::format("{}: not JSON: {}", relativePath, e.what()));
    }
    return ReadSceneObjects(engine, doc, relativePath, parent);
}

// The path is set before the file's objects are made, so their creation steps already see the new
// scene path.
void LoadScene(Engine& engine, const std::string& relativePath) {
    engine.scene().ClearForLoad();
    engine.scene().SetActiveScenePath(relativePath);
    LoadSceneFile(engine, relativePath);
}

// ---- templates ----

Template::Template() = default;
Template::Template(std::string label, std::shared_ptr<const Json> doc)
    : label_(std::move(label)), doc_(std::move(doc)) {}
Template::~Template() = default;

// Returns null without a current engine, a document or any root. All roots in the document are
// made, but just the first is returned. A wrong form throws SceneFileError here.
SceneObject* Template::Instantiate(Transform* parent) const {
    auto* e = Engine::Current();
    if (!e || !doc_) return nullptr;
    auto roots = ReadSceneObjects(*e, *doc_, label_, parent);
    return roots.empty() ? nullptr : roots.front();
}

void RegisterTemplateKind(AssetTypes& types) {
    types.Register({"Template", &Template::StaticClass(),
                    [](std::span<const std::uint8_t> bytes, const std::string& name) -> std::shared_ptr<Object> {
                        // Loading the asset checks that the bytes are JSON; the scene form is
                        // checked at each Instantiate. The asset name becomes the label used in
                        // error messages.
                        auto doc = std::make_shared<Json>(Json::parse(bytes.begin(), bytes.end()));
                        return std::make_shared<Template>(name, std::move(doc));
                    }},
                   {});
}

// ---- cloning ----

namespace {
// Maps each copied object, transform and component to its copy. Map gives null for something
// outside the copied tree.
class Remap final : public CloneMap {
  public:
    std::map<const Object*, Object*> map;
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

// Copies src and its descendants without their stored fields, filling remap and listing the
// component pairs for the caller's second pass.
SceneObject* CopyTree(const SceneObject& src, Transform* parent, Remap& remap,
                      std::vector<std::pair<const Component*, Component*>>& comps) {
    Scene& scene = src.scene();
    SceneObject* o = scene.Create(src.name(), parent);
    // No parent means the top of the copy. It stays inactive while components are added, so their
    // Awake does not run before their fields are copied.
    if (!parent) {
        o->SetActive(false);
    } else {
        o->SetActive(src.activeSelf());
    }
    o->SetTag(src.tag());
    o->SetLayer(src.layer());
    auto* st = src.transform();
    auto* t = o->transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    remap.map[&src] = o;
    remap.map[st] = t;
    for (auto& c : src.components()) {
        // Create has already given the copy a transform, and its placement was copied above.
        if (c.get() == st || c->destroying()) continue;
        const ClassInfo& cls = c->GetClass();
        if (!cls.addTo) {
            LogError("{} cannot be copied: its class is not registered", cls.name);
            continue;
        }
        Component* copy = o->AddComponent(cls);
        copy->SetEnabled(c->enabled());
        remap.map[c.get()] = copy;
        comps.emplace_back(c.get(), copy);
    }
    for (auto* child : st->children()) CopyTree(*child->sceneObject(), t, remap, comps);
    return o;
}
}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> comps;
    SceneObject* root = CopyTree(original, nullptr, remap, comps);
    for (auto& [src, dst] : comps) {
        // The whole tree is in the map by now, so a root component's reference to a child can be
        // turned into the child's copy. OnCloned follows the fields of its own component;
        // components later in the list do not have theirs yet.
        for (auto& f : src->GetClass().fields) f->copy(*dst, *src, remap);
        dst->OnCloned(*src);
    }
    // The parent is set before activation, so the creation steps find the copy in its final place.
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    root->SetActive(original.activeSelf());
    return root;
}

}  // namespace engine
