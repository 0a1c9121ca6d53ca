#include "resources/bundle_path_redirect.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/web_loader.h"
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

void BundlePathRedirect::init(engine::Component& manager, const std::string& dataPath,
                              const std::string& appContentPath, LoadResult callback) {
    m_LoadResultCallback = std::move(callback);
    std::error_code ec;
    const std::string local = dataPath + std::string(FILE_NAME);
    // The packaged copy may sit inside the application package, which only the web loader reads.
    const std::string location =
        std::filesystem::is_regular_file(local, ec) ? local : appContentPath + std::string(FILE_NAME);
    struct Read {
        static engine::Routine Run(BundlePathRedirect& table, engine::WebLoader& loader, std::string address) {
            // A missing or unreadable file reads as an empty text, which changes nothing.
            auto loading = loader.Load(std::move(address));
            auto result = co_await loading;
            table.ParseData(result.ok ? result.text : std::string());
            if (table.m_LoadResultCallback) table.m_LoadResultCallback(true);
        }
    };
    manager.StartRoutine(Read::Run(*this, manager.engine().Get<engine::WebLoader>(), location));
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
