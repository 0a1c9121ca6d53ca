#include "resources/bundle_path_redirect.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace vantor {

namespace {
struct RedirectSlot : engine::Service {
    BundlePathRedirect table;
};
}  // namespace

BundlePathRedirect& BundlePathRedirect::instance() {
    auto* slot = engine::CurrentService<RedirectSlot>();
    if (!slot) throw std::runtime_error("BundlePathRedirect: no engine is running");
    return slot->table;
}

void BundlePathRedirect::init(engine::Component& manager, const std::filesystem::path& dataPath,
                              const std::filesystem::path& appContentPath, LoadResult callback) {
    m_LoadResultCallback = std::move(callback);
    std::error_code ec;
    const auto local = dataPath / FILE_NAME;
    const auto location = std::filesystem::is_regular_file(local, ec) ? local : appContentPath / FILE_NAME;
    struct Read {
        static engine::Routine Run(BundlePathRedirect& table, std::filesystem::path file) {
            // A missing or unreadable file reads as an empty text, which changes nothing.
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            if (in) text << in.rdbuf();
            co_await engine::NextFrame();
            table.ParseData(text.str());
            if (table.m_LoadResultCallback) table.m_LoadResultCallback(true);
        }
    };
    manager.StartRoutine(Read::Run(*this, location));
}

std::string BundlePathRedirect::GetPath(const std::string& path) const {
    auto it = m_pathDic.find(path);
    return it == m_pathDic.end() ? path : it->second;
}

void BundlePathRedirect::ParseData(std::string_view data) {
    if (data.size() < 3) return;
    auto doc = nlohmann::ordered_json::parse(data, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::LogError("can not load the json");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            engine::LogError("can not load the json");
            return;  // the entries before it stay
        }
        m_pathDic[key] = value.get<std::string>();
    }
}

}  // namespace vantor
