// The version check and resource update.
#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "common/app_const.h"
#include "common/atomic_file.h"
#include "common/loom.h"
#include "common/util.h"
#include "engine/assets/web_loader.h"
#include "engine/core/log.h"
#include "engine/core/thread_pool.h"
#include "engine/platform/open_url.h"
#include "host/game_manager.h"
#include "host/thread_manager.h"
#include "host/ui_extract_bundle_res.h"
#include "resources/download_check.h"
#include "resources/version_reply.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

/// Runs `fn` on the engine's pool; the result arrives on the main thread.
template <class T, class F>
engine::Future<T> OnPool(engine::Engine& e, F fn) {
    engine::Promise<T> promise([&e](std::function<void()> post) { e.Post(std::move(post)); });
    auto future = promise.GetFuture();
    e.Get<engine::ThreadPool>().Queue([promise, fn = std::move(fn)]() mutable { promise.Complete(fn()); });
    return future;
}

/// What became of a downloaded file: a mismatch with its record (fetched again), or the error of putting it in place.
struct Placed {
    std::optional<std::string> mismatch;
    std::error_code error;
};

/// Checks a download against its record and, when it matches, puts it in place by one rename. Both run off the main
/// thread: hashing reads the whole file, and replacing a file can wait until its bytes are on the disk.
Placed CheckAndPlace(const fs::path& temp, const fs::path& target, const VersionFile& record) {
    Placed p;
    p.mismatch = CheckDownloaded(temp, record);
    if (!p.mismatch) fs::rename(temp, target, p.error);
    return p;
}

void WriteWhole(const fs::path& path, const std::string& text) {
    AtomicFile out(path);
    out.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    out.Commit();
}

}  // namespace

std::int64_t GameManager::ParseVersion(const std::string& version) {
    return ParseVersionNumber(version);
}

std::string GameManager::GetLocalVersion() {
    std::ifstream in(Util::DataPath() + "version", std::ios::binary);
    if (!in) return engine().device().appVersion;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

void GameManager::BeginDownload(const std::string& url, const std::string& file) {
    auto* tm = CachedManager<ThreadManager>(ManagerName::Thread);
    if (!tm) throw std::runtime_error("no thread manager to download with");
    std::weak_ptr<GameManager*> alive = alive_;
    tm->AddEvent({NotiConst::UPDATE_DOWNLOAD, {url, file}}, [alive](const NotiData& d) {
        if (auto a = alive.lock(); a && *a) (*a)->OnThreadCompleted(d);
    });
}

bool GameManager::IsDownOK(const std::string& file) const {
    return std::find(downloadFiles.begin(), downloadFiles.end(), file) != downloadFiles.end();
}

std::string GameManager::GetFileLength(std::int64_t length) {
    if (length <= 1048576) return fmt::format("{:.2f}KB", static_cast<double>(length) / 1024.0);
    return fmt::format("{:.2f}MB", static_cast<double>(length) / 1024.0 / 1024.0);
}

void GameManager::OnUpdateFailed(const std::string& file) {
    SendUpdateMessage("更新失败!>" + file);
}

std::string GameManager::VersionQuery(const std::string& versionUrl, const std::string& localVersion, std::tm t) {
    auto sdk = [this](const char* key) { return GetSDKParam(key).value_or(""); };
    // The stamp only makes each address unique: minutes stand where a month would, the hour is 12-hour.
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    std::string stamp = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", t.tm_year + 1900, t.tm_min, t.tm_mday, hour12,
                                    t.tm_min, t.tm_sec);
    return versionUrl + "?channelID=" + sdk("channel_id") + "&packageID=" + sdk("packageName") + "_" +
           sdk("versionName") + "_" + sdk("versionCode") + "&version=" + localVersion + "&platform=" + GetPlatform() +
           "&r=" + stamp;
}

void GameManager::OnThreadCompleted(const NotiData& data) {
    std::weak_ptr<GameManager*> alive = alive_;
    auto onMain = [alive](std::function<void(GameManager&)> fn) {
        Loom::RunAsync([alive, fn = std::move(fn)] {
            Loom::QueueOnMainThread([alive, fn] {
                if (auto a = alive.lock(); a && *a) fn(**a);
            });
        });
    };
    if (data.evName == NotiConst::UPDATE_DOWNLOAD) {
        auto* e = std::any_cast<DownloadProcessEvent>(&data.evParam);
        if (!e) return;
        onMain([ev = *e](GameManager& g) {
            if (g.IsDownOK(ev.filename)) return;
            g.currentDownloadLength += ev.totalBytesToReceive;
            g.downloadFiles.push_back(ev.filename);
            g.Panel([&](UIExtractBundleRes& p) { p.UpdateProgress(g.currentDownloadLength, g.totalDownloadLength); });
        });
    } else if (data.evName == NotiConst::UPDATE_TIMEOUT_RETRY) {
        auto* n = std::any_cast<std::int32_t>(&data.evParam);
        std::int32_t retries = n ? *n : 0;
        onMain([retries](GameManager& g) {
            g.Panel([&](UIExtractBundleRes& p) {
                p.UpdateProgressTip(fmt::format("{}%   Bad network status, trying({})", p.GetProgress(), retries));
            });
        });
    } else if (data.evName == NotiConst::UPDATE_PROGRESS) {
        auto* e = std::any_cast<DownloadProcessEvent>(&data.evParam);
        if (!e) return;
        onMain([ev = *e](GameManager& g) {
            if (!g.extractComp || g.IsDownOK(ev.filename)) return;
            auto got = g.currentDownloadLength + ev.receivedBytes;
            auto total = g.totalDownloadLength;
            std::int64_t p = total == 0 ? 100 : got * 100 / total;
            g.Panel([&](UIExtractBundleRes& panel) {
                panel.UpdateProgress(p, 100);
                panel.UpdateProgressTip(
                    fmt::format("{}%   {}/{}", p, GameManager::GetFileLength(got), GameManager::GetFileLength(total)));
            });
        });
    }
}

engine::Routine GameManager::OnUpdateResource() {
    if (!AppConst::UpdateMode || AppConst::VerifyMode) {
        next_ = Step::Init;
        co_return;
    }
    MakePanel(false);  // made this late, as during the extraction: the start hid the splash already
    std::string dir = Util::DataPath();
    auto& loader = engine().Get<engine::WebLoader>();
    std::string local = GetLocalVersion();
    std::string app = engine().device().appVersion;
    if (VersionPartCount(app) != 3) {
        Fail("the application's version \"" + app + "\" is not three numbers");
        co_return;
    }
    std::int64_t localNumber = 0;
    try {
        localNumber = ParseVersion(local);
    } catch (const std::exception&) {
        localNumber = 0;
    }
    if (localNumber < ParseVersion(app)) {
        // Resources older than the application (or a version file that is no version): extract again, once.
        if (!reextracted_) {
            reextracted_ = true;
            std::error_code ec;
            if (fs::weakly_canonical(dir, ec) != fs::weakly_canonical(Util::AppContentPath(), ec))
                fs::remove_all(dir, ec);
            next_ = Step::Check;
            co_return;
        }
        engine::LogWarning("the resource version \"{}\" is still below the application's {}", local, app);
        if (localNumber == 0) {
            Fail("the resource version \"" + local + "\" is not three numbers");
            co_return;
        }
    }
    Panel([](UIExtractBundleRes& p) {
        p.UpdateProgress(0, 100);
        p.UpdateProgressTip("Detecting version updates...");
    });
    std::string versionUrl;
    try {
        versionUrl = GetGameConfig("versionUrl").value_or("");
    } catch (const std::exception& e) {
        Fail(std::string("no version server: ") + e.what());
        co_return;
    }
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    auto asking = loader.Load(VersionQuery(versionUrl, local, t));
    auto reply = co_await asking;
    auto parsed = reply.ok ? ParseVersionReply(reply.text) : std::nullopt;
    if (!parsed) {
        engine::LogWarning("the version query failed: {}", reply.ok ? "the reply is not a version reply" : reply.error);
        Panel([](UIExtractBundleRes& p) { p.UpdateProgressTip("Version update detection failed, re detecting"); });
        co_await engine::Seconds(1);
        next_ = Step::Version;
        co_return;
    }
    Panel([](UIExtractBundleRes& p) {
        p.UpdateProgress(100, 100);
        p.UpdateProgressTip("Version detection complete");
    });
    latestVersion = parsed->CurrentVersion;
    downloadNewAppUrl = parsed->DownloadUrl;
    downloadTip = parsed->DownloadTip;
    isVerify = parsed->Verify;
    std::int64_t L = localNumber, C = ParseVersion(parsed->CurrentVersion), F = ParseVersion(parsed->LastForceVersion);
    if (L >= C || parsed->Verify) {
        Panel([&](UIExtractBundleRes& p) {
            p.ShowVersionPanel();
            p.SetCurrentVersion(local);
            p.SetLatestVersion(parsed->Verify ? local : parsed->CurrentVersion);
        });
        co_await engine::Seconds(0.5);
        next_ = Step::Init;
        co_return;
    }
    if (L < F) {
        forceUpdate_ = true;
        Panel([&](UIExtractBundleRes& p) {
            if (downloadNewAppUrl.size() < 3) {
                p.UpdateProgressTip("There is a new version. Please download it again on the official platform");
            } else {
                std::string url = downloadNewAppUrl;
                // The platform's browser opens the address of the new application (http or https only).
                p.ShowDialog(downloadTip, [url] { engine::OpenUrl(url); });
            }
        });
        next_ = Step::Stop;
        co_return;
    }
    Panel([&](UIExtractBundleRes& p) {
        p.UpdateProgressTip("Reading game information...");
        p.ShowVersionPanel();
        p.SetCurrentVersion(local);
        p.SetLatestVersion(parsed->CurrentVersion);
    });
    std::string localList;
    if (!AppConst::EnablePakFile) {
        std::error_code ec;
        if (!fs::exists(dir + "fileversion.json", ec)) {
            Panel([](UIExtractBundleRes& p) { p.UpdateProgressTip("Version file does not exist, rereading..."); });
            co_await engine::Seconds(1);
            next_ = Step::Version;
            co_return;
        }
        try {
            localList = Util::GetFileText(dir + "fileversion.json");
        } catch (const std::exception&) {
            Panel([](UIExtractBundleRes& p) { p.UpdateProgressTip("Version file read failed, retrying..."); });
            next_ = Step::Version;
            co_return;
        }
    }
    updateUrl = parsed->UpdateUrl;
    std::string listUrl = parsed->UpdateUrl + parsed->CurrentVersion +
                          (AppConst::EnablePakFile ? "/pakversion.json" : "/fileversion.json");
    auto fetching = loader.Load(listUrl);
    auto list = co_await fetching;
    VersionList changed;
    bool listOk = list.ok;
    if (listOk) {
        try {
            changed = AppConst::EnablePakFile ? VersionFileCompare::ComparePakVersion(local, list.text)
                                              : VersionFileCompare::Compare(localList, list.text);
        } catch (const std::exception& e) {
            // A list that does not parse, or names a file outside the resource directory, is a failed request.
            engine::LogWarning("the version list {} is malformed: {}", listUrl, e.what());
            listOk = false;
        }
    } else {
        engine::LogWarning("the version list {} failed: {}", listUrl, list.error);
    }
    if (!listOk) {
        Panel([](UIExtractBundleRes& p) {
            p.UpdateProgressTip(AppConst::EnablePakFile ? "Version file read failed, retrying..."
                                                        : "版本文件下载失败，正在重试...");
        });
        co_await engine::Seconds(1);
        next_ = Step::Version;
        co_return;
    }
    latestFileVersionContent = list.text;
    // The digests of the local copies are read off the main thread, so the panel keeps moving.
    // (Futures are named before they are awaited: temporaries inside a co_await expression are not safe with
    // every compiler.)
    auto selecting = OnPool<VersionList>(engine(), [changed, dir] { return SelectDownloads(changed, dir); });
    auto selected = co_await selecting;
    needDownloadFiles.clear();
    for (auto& rec : selected) needDownloadFiles[rec.file] = rec;
    co_await OnDownloadResource();
}

engine::Routine GameManager::OnDownloadResource() {
    if (!AppConst::UpdateMode) {
        next_ = Step::Init;
        co_return;
    }
    std::string dir = Util::DataPath();
    totalDownloadLength = 0;
    for (auto& [name, rec] : needDownloadFiles) totalDownloadLength += rec.length;
    currentDownloadLength = 0;
    downloadFiles.clear();
    Panel([&](UIExtractBundleRes& p) {
        p.ShowTip2();
        p.UpdateProgressTip(
            fmt::format("0%   {}/{}", GetFileLength(currentDownloadLength), GetFileLength(totalDownloadLength)));
    });
    for (auto& [name, rec] : needDownloadFiles) {
        auto target = LocalPathOf(dir, name);
        if (!target) {
            Fail("the version list names " + name + ", which leaves the resource directory");
            co_return;
        }
        std::string temp = target->string() + ".download";
        std::error_code ec;
        fs::create_directories(target->parent_path(), ec);
        std::string address = updateUrl + rec.version + name;
        Placed placed;
        while (true) {
            fs::remove(temp, ec);
            SendUpdateMessage("downloading>>" + address);
            try {
                BeginDownload(address, temp);
            } catch (const std::exception& e) {
                Fail(e.what());
                co_return;
            }
            while (!IsDownOK(temp)) co_await engine::EndOfFrame();
            // Updates carry code: nothing replaces a file unless it is the one the list names.
            auto placing = OnPool<Placed>(
                engine(), [temp, to = *target, record = rec] { return CheckAndPlace(temp, to, record); });
            placed = co_await placing;
            if (!placed.mismatch) break;
            engine::LogError("the download of {} does not match its record ({}); fetching it again", address,
                             *placed.mismatch);
            std::erase(downloadFiles, temp);
            currentDownloadLength -= std::min(currentDownloadLength, rec.length);
            co_await engine::Seconds(1);
        }
        if (placed.error) {
            Fail("cannot put " + target->string() + " in place: " + placed.error.message());
            co_return;
        }
    }
    if (needDownloadFiles.size() == downloadFiles.size()) {
        // The version texts go last, each whole: "version" is never ahead of the files.
        try {
            if (!AppConst::EnablePakFile) WriteWhole(dir + "fileversion.json", latestFileVersionContent);
            WriteWhole(dir + "version", latestVersion);
        } catch (const std::exception& e) {
            Fail(std::string("cannot record the new resource version: ") + e.what());
            co_return;
        }
    }
    co_await engine::EndOfFrame();
    Panel([](UIExtractBundleRes& p) { p.HideTip2(); });
    SendUpdateMessage("更新完成!!");
    next_ = Step::Init;
}

}  // namespace vantor
