#pragma once
// What the asset loader reads of the running host: the run modes and offsets of the application constants, the
// resource directory's address, the pack table and the loose-file redirections. The start-up flow fills it from
// the application constants; tests fill it by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

#include "resources/upak_entry.h"

namespace vantor {

struct ResourceSettings {
    /// Bundles come from the packs (true) or from loose files of the resource directory.
    bool enablePakFile = true;
    /// Added to a pack entry's data position.
    std::int64_t pakOffset = 0;
    /// Bytes skipped at the start of a loose bundle file.
    std::int64_t assetBundleOffset = 10;
    /// The editor-mode value that the loader starts with.
    bool editorMode = true;
    /// The prefix of loose bundle files (a folder path or "file://" address ending with "/").
    std::function<std::string()> relativePath;
    /// The pack table's entry of a bundle path; by default the process-wide pack table.
    std::function<std::optional<UPakEntry>(const std::string&)> pakEntry;
    /// The loose file of a bundle path, relative to `relativePath`; by default the process-wide redirect table.
    std::function<std::string(const std::string&)> redirect;
};

}  // namespace vantor
