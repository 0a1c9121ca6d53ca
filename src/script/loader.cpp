/*
 * Finds script text by chunk name. Read normalizes the name, asks the matching bundle if bundle
 * mode is on, then tries the search paths in the order they were added and takes the first file
 * that opens. The name returned with the text is the normalized one for a bundle entry and the
 * full path for a file.
 */
#include "script/loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace script {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string NormalizeChunkName(const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (EndsWith(n, ".lua")) return n;
    // Dots become folders only in a name without slashes: "UI.Panel" gives "UI/Panel.lua", while
    // "UI/v1.2" gives "UI/v1.2.lua".
    if (n.find('/') == std::string::npos) std::replace(n.begin(), n.end(), '.', '/');
    return n + ".lua";
}

BundleAddress BundleAddressOf(const std::string& chunkName) {
    std::string n = Lower(NormalizeChunkName(chunkName));
    auto slash = n.rfind('/');
    BundleAddress a;
    a.entry = slash == std::string::npos ? n : n.substr(slash + 1);
    a.bundle = "lua";
    if (slash != std::string::npos) {
        std::string dir = n.substr(0, slash);
        std::replace(dir.begin(), dir.end(), '/', '_');
        // The folders join the bundle name: "UI/Panel/Main" is entry "main.lua" of bundle
        // "lua_ui_panel".
        a.bundle += "_" + dir;
    }
    return a;
}

void Loader::AddSearchPath(const std::string& path) {
    if (path.empty() || path[0] != '/')
        throw std::invalid_argument("a Lua search path must be absolute: \"" + path + "\"");
    // Trailing slashes are dropped before the duplicate check, so "/lua/" and "/lua" count as one
    // path; a lone "/" stays.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (std::find(paths_.begin(), paths_.end(), p) == paths_.end()) paths_.push_back(p);
}

void Loader::AddBundle(const std::string& key, std::shared_ptr<LuaBundle> bundle) {
    bundles_[key] = std::move(bundle);
}

std::optional<std::pair<std::string, std::string>> Loader::Read(const std::string& name) const {
    std::string n = NormalizeChunkName(name);
    if (n.find("..") != std::string::npos) return std::nullopt;  // stays inside the search paths
    if (bundleMode_) {
        auto a = BundleAddressOf(n);
        // A missing bundle or entry is no error; the search paths are tried next.
        if (auto it = bundles_.find(a.bundle); it != bundles_.end())
            if (auto text = it->second->Read(a.entry)) return std::make_pair(std::move(*text), n);
    }
    for (auto& p : paths_) {
        std::string path = p;
        path.append("/").append(n);
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        return std::make_pair(s.str(), std::move(path));
    }
    return std::nullopt;
}

}  // namespace script
