#pragma once
// The authoring actions that the tool runs on a component of a loaded scene, by "Class.Action". An action may
// leave a copied text (what the editor would put on the clipboard); it throws with a line naming what is missing.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class ClassRegistry;
class Component;
}  // namespace engine

namespace vantor::editor {

struct EditContext {
    /// The application folder: where map files and tables go.
    std::filesystem::path appFolder;
};

using EditorAction = std::function<std::optional<std::string>(engine::Component&, const EditContext&)>;

struct ActionEntry {
    std::string cls;
    std::string action;
    EditorAction run;
};

/// Every action of the authoring components, in a fixed order.
const std::vector<ActionEntry>& EditorActions();
/// The action of that class and name among `more` (actions of classes from other floors, which the tool adds),
/// then among EditorActions(); null when there is none.
const ActionEntry* FindEditorAction(const std::string& cls, const std::string& action,
                                    std::span<const ActionEntry> more = {});

/// Registers the authoring components for scene files (the tools alone link them).
void RegisterEditorClasses(engine::ClassRegistry& r);

}  // namespace vantor::editor
