/*
 * Registers the edit subcommand and does its work. CLI11 fills an options record, and the callback
 * hands it to RunEdit. RunEdit first resolves each requested action to an entry, then starts an
 * engine in editor mode, loads the scene, finds the object and runs the entries in order on its
 * components. Failures leave as exceptions through the parser to its caller.
 */
#include "edit_command.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/register.h"
#include "ui/form/ui_node_bind.h"
#include "world/editor/editor_actions.h"

namespace vantor::tool {

namespace {

struct EditOptions {
    std::string app;
    std::string scene;
    std::string object;
    std::vector<std::string> actions;
};

// The actions of classes that the authoring library cannot see from its floor: the interface's node binding.
const std::vector<editor::ActionEntry>& InterfaceActions() {
    // Static, so a pointer to an entry stays valid after the call; RunEdit holds such pointers
    // until its actions run.
    static const std::vector<editor::ActionEntry> actions = {
        {"UINodeBind", "GenerateCode",
         [](engine::Component& c, const editor::EditContext&) {
             return std::optional<std::string>(static_cast<UINodeBind&>(c).GenerateCode());
         }},
        {"UINodeBind", "GenerateCommonCode",
         [](engine::Component& c, const editor::EditContext&) {
             return std::optional<std::string>(static_cast<UINodeBind&>(c).GenerateCommonCode());
         }},
    };
    return actions;
}

// OBJECT is a name, or a "/"-separated path of names from a root object.
engine::SceneObject* FindObject(const std::vector<engine::SceneObject*>& roots, const std::string& path) {
    // "Root/Arm/Hand" gives head "Root", and "Arm/Hand" goes to the transform's Find. Without a
    // slash, head is the whole string.
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* r : roots) {
        if (r->name() != head) continue;
        if (slash == std::string::npos) return r;
        // A root with the right name but without the rest of the path does not end the search, so
        // a later root of the same name is still tried.
        if (auto* t = r->transform()->Find(path.substr(slash + 1))) return t->sceneObject();
    }
    return nullptr;
}

void RunEdit(const EditOptions& o) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(o.app)) throw std::runtime_error("no application folder " + o.app);
    // Split and check every action first: a bad one writes nothing.
    std::vector<std::pair<std::string, const editor::ActionEntry*>> steps;
    for (const auto& a : o.actions) {
        // Splitting at the last dot lets a class name hold dots: "A.B.Run" is action "Run" of
        // class "A.B".
        auto dot = a.rfind('.');
        if (dot == std::string::npos || dot == 0) throw std::runtime_error("not CLASS.ACTION: " + a);
        std::string cls = a.substr(0, dot);
        auto* entry = editor::FindEditorAction(cls, a.substr(dot + 1), InterfaceActions());
        if (!entry) throw std::runtime_error("no editor action " + a);
        // The class name is kept beside the entry because the component lookup below needs it.
        steps.emplace_back(cls, entry);
    }

    engine::Device device;
    device.platform = engine::Platform::Editor;
    device.dataPath = fs::absolute(o.app).string();
    device.playing = false;
    engine::Engine e(device);
    RegisterAllClasses(e.classes());
    editor::RegisterEditorClasses(e.classes());
    auto roots = engine::LoadSceneFile(e, o.scene);
    e.RunStarts();
    auto* obj = FindObject(roots, o.object);
    if (!obj) throw std::runtime_error("no object " + o.object + " in " + o.scene);

    editor::EditContext ctx{device.dataPath};
    for (const auto& [cls, entry] : steps) {
        // Whether the object carries the class is known only once the scene is loaded, so steps
        // before a missing component have already run.
        auto* info = e.classes().Find(cls);
        auto* c = info ? obj->GetComponent(*info) : nullptr;
        if (!c) throw std::runtime_error("no component " + cls + " on " + o.object);
        if (auto copied = entry->run(*c, ctx)) std::cout << *copied << '\n';
    }
    e.Shutdown();
}

}  // namespace

void AddEditCommand(CLI::App& app) {
    // Shared, because CLI11 writes into the record and the callback reads it after this function
    // has returned.
    auto opts = std::make_shared<EditOptions>();
    auto* cmd = app.add_subcommand("edit", "run editor actions on a scene object in turn; a copied text is printed");
    cmd->add_option("APP", opts->app, "application folder")->required();
    cmd->add_option("SCENE", opts->scene, "scene file, relative to the application folder")->required();
    cmd->add_option("OBJECT", opts->object, "object name or path")->required();
    cmd->add_option("ACTIONS", opts->actions, "CLASS.ACTION ...")->required();
    cmd->callback([opts] { RunEdit(*opts); });
}

}  // namespace vantor::tool
