#include "resources/upak_manager.h"

#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "resources/upak.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {
/// The running engine owns the table, so that a fresh engine starts with an empty one.
struct UPakManagerSlot : engine::Service {
    UPakManager table;
};
}  // namespace

UPakManager& UPakManager::Instance() {
    return engine::CurrentOrProcessService<UPakManagerSlot>().table;  // tools run no engine
}

std::optional<UPakManager::PackStamp> UPakManager::StampOf(const fs::path& pack) {
    std::error_code ec;
    PackStamp stamp;
    stamp.size = fs::file_size(pack, ec);
    if (ec) return std::nullopt;
    stamp.written = fs::last_write_time(pack, ec);
    if (ec) return std::nullopt;
    return stamp;
}

std::vector<fs::path> UPakManager::ListPacks() const {
    std::error_code ec;
    if (!fs::exists(m_AssetPath, ec)) return {};  // no resource directory yet: no packs
    fs::directory_iterator it(m_AssetPath, ec);
    if (ec) throw PakError(m_AssetPath.string() + ": cannot list the packs: " + ec.message());
    std::vector<fs::path> base, update;
    for (const auto& item : it) {
        if (!item.is_regular_file()) continue;
        auto ext = item.path().extension().string();
        if (ext == kPakExt) {
            base.push_back(item.path());
        } else if (ext == kPakUpdateExt) {
            update.push_back(item.path());
        }
    }
    // Sorted, so that ties between packs of one kind resolve the same on every device.
    std::sort(base.begin(), base.end());
    std::sort(update.begin(), update.end());
    base.insert(base.end(), update.begin(), update.end());
    return base;
}

void UPakManager::DropStaleEntries(const std::vector<fs::path>& packs) {
    std::vector<std::string> stale;
    for (const auto& [path, stamp] : m_Stamps) {
        bool listed = std::find(packs.begin(), packs.end(), fs::path(path)) != packs.end();
        if (!listed || StampOf(path) != stamp) stale.push_back(path);
    }
    if (stale.empty()) return;
    auto isStale = [&](const UPakEntry& e) { return std::find(stale.begin(), stale.end(), e.fullname) != stale.end(); };
    std::erase_if(m_PakEntries, isStale);
    m_Index.clear();
    for (std::size_t i = 0; i < m_PakEntries.size(); ++i) m_Index.emplace(m_PakEntries[i].filename, i);
    for (const auto& path : stale) m_Stamps.erase(path);
}

void UPakManager::Merge(UPakEntry entry) {
    auto it = m_Index.find(entry.filename);
    if (it == m_Index.end()) {
        m_Index.emplace(entry.filename, m_PakEntries.size());
        m_PakEntries.push_back(std::move(entry));
    } else if (m_PakEntries[it->second].version < entry.version) {
        m_PakEntries[it->second] = std::move(entry);
    }
}

void UPakManager::LoadAllPaks(const std::function<void()>& callback) {
    auto packs = ListPacks();
    DropStaleEntries(packs);
    for (const auto& pack : packs) {
        auto stamp = StampOf(pack);
        auto read = UPak::CreateFromFile(pack);
        for (auto entry : read.GetAllEntries()) {
            entry.fullname = pack.string();
            Merge(std::move(entry));
        }
        if (stamp) m_Stamps[pack.string()] = *stamp;
    }
    if (callback) callback();
}

std::optional<UPakEntry> UPakManager::GetFileEntry(std::string_view name) const {
    auto it = m_Index.find(std::string(name));
    if (it == m_Index.end()) return std::nullopt;
    return m_PakEntries[it->second];
}

std::optional<std::vector<std::uint8_t>> UPakManager::LoadFile(std::string_view name) const {
    auto entry = GetFileEntry(name);
    if (!entry) return std::nullopt;
    return UPak::CreateFromFile(entry->fullname).LoadFile(name);
}

std::vector<std::string> UPakManager::GetLuaFiles() const {
    std::vector<std::string> out;
    for (const auto& e : m_PakEntries)
        if (e.filename.starts_with("lua/")) out.push_back(e.filename + "|" + std::to_string(e.version));
    return out;
}

void UPakManager::Dump() const {
    for (const auto& e : m_PakEntries)
        engine::LogInfo("pak : {}   {}  {}  {}", e.filename, e.filename, e.version, e.fullname);
}

}  // namespace vantor
