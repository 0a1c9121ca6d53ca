#pragma once
namespace CLI {
class App;
}
namespace vantor::tool {
/// `edit APP SCENE OBJECT CLASS.ACTION...`: loads a scene of the application and runs authoring actions on a
/// component of one of its objects, in turn; a copied text is printed.
void AddEditCommand(CLI::App& app);
}  // namespace vantor::tool
