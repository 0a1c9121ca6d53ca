// Version lists as the update server sends them: parsing, and the comparisons against an installed list and an
// installed resource version. The input is two lists split at the first NUL byte.
#include <string_view>

#include "resources/version_file.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cut = text.find('\0');
    const auto first = text.substr(0, cut);
    const auto second = cut == std::string_view::npos ? first : text.substr(cut + 1);
    try {
        for (const auto& record : VersionFileCompare::LoadVersionContent(first))
            if (!IsSafeListName(record.file) || record.length < 0) __builtin_trap();
    } catch (const VersionListError&) {
    }
    try {
        (void)VersionFileCompare::Compare(first, second);
    } catch (const VersionListError&) {
    }
    try {
        (void)VersionFileCompare::ComparePakVersion(first.substr(0, 16), second);
    } catch (const VersionListError&) {
    }
    (void)IsNewerVersionText(first, second);
    return 0;
}
