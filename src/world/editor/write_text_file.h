#pragma once
// Writing a tool's output file: a name joined safely under the application folder, into a folder that must exist,
// replacing the file whole or not at all.
#include <filesystem>
#include <string_view>

namespace vantor::editor {

/// Writes UTF-8 text (no byte-order mark) to folder/relative. Throws std::runtime_error naming the fault, with
/// nothing written, when the name would leave the folder or its folder is missing.
std::filesystem::path WriteTextFile(const std::filesystem::path& folder, std::string_view relative,
                                    std::string_view text);

}  // namespace vantor::editor
