/*
 * Writes a text file under a given folder, checking the name and the target folder before any file
 * is opened.
 */
#include "world/editor/write_text_file.h"

#include <stdexcept>

#include "common/atomic_file.h"
#include "common/safe_path.h"

namespace vantor::editor {

std::filesystem::path WriteTextFile(const std::filesystem::path& folder, std::string_view relative,
                                    std::string_view text) {
    auto path = JoinUnder(folder, relative);
    if (!path) throw std::runtime_error("refused file name \"" + std::string(relative) + "\": it leaves the folder");
    if (!std::filesystem::is_directory(path->parent_path()))
        throw std::runtime_error("missing folder " + path->parent_path().string());
    AtomicFile file(*path);
    // The text goes to the pending file; the target is replaced only by Commit, so a throw before
    // it leaves the old content.
    file.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    file.Commit();
    return *path;
}

}  // namespace vantor::editor
