#pragma once
// `vantor-tool pak ...`: make, list, extract and edit pack files.
namespace CLI {
class App;
}

namespace vantor::tool {

/// Adds the "pak" subcommand and its own subcommands to the tool.
void AddPakCommand(CLI::App& app);

}  // namespace vantor::tool
