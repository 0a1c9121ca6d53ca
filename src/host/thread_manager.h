#pragma once
// The thread manager: one worker thread that takes jobs from a locked queue, one at a time. The download job starts
// a watched download and turns the download client's progress, completion and time-out events into event records
// that go to the job's callback and, as facade messages, to the views. The events arrive on the download client's
// threads; callbacks hand their work to the main thread themselves.
//
// The manager owns each download client until its download has ended (destroying one cancels it); its
// destruction stops and joins the worker and cancels what is still running.
#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/base.h"
#include "engine/core/ref.h"
#include "resources/download_process_event.h"
#include "script/function.h"

namespace vantor {

class WebClientEx;
struct DownloadOutcome;

/// One event: "UpdateProgress" and "UpdateDownload" carry a DownloadProcessEvent, "UpdateTimeoutRetry" the retry
/// count (std::int32_t).
struct NotiData {
    std::string evName;
    std::any evParam;
    NotiData(std::string name, std::any param) : evName(std::move(name)), evParam(std::move(param)) {}
};

/// One job: its key ("UpdateExtract" or "UpdateDownload") and parameters.
struct ThreadEvent {
    std::string Key;
    std::vector<std::string> evParams;
};

class ThreadManager : public Manager {
    VANTOR_CLASS(ThreadManager, Manager, "ThreadManager")

  public:
    using Callback = std::function<void(const NotiData&)>;

    ThreadManager();
    ~ThreadManager() override;

    void Start() override;
    void OnDestroy() override;

    /// Queues a job; `func` becomes the callback of every job still pending. Any thread.
    void AddEvent(ThreadEvent ev, Callback func);
    /// Queues a script's job: `fn` is called on the main thread with each of the job's events (name and body, as
    /// the views receive them) and released there once the job has completed. It leaves `func` as it is, and the
    /// job's events do not reach it. Main thread.
    void AddEvent(ThreadEvent ev, script::LuaFunction fn);
    /// Calls the callback, then sends the facade message named after the event. On the raising thread.
    void OnSyncEvent(const NotiData& data);

    /// No-progress time-out of the download clients (5 seconds); tests shorten it.
    std::chrono::milliseconds downloadTimeout{5000};
    /// Downloads that have not ended yet.
    std::size_t RunningDownloads() const;

  private:
    /// A queued job and whose it is: 0 for the C++ callers (`func`), otherwise the key of a script's function.
    struct Job {
        ThreadEvent ev;
        std::uint64_t script = 0;
    };
    void OnUpdate(const std::stop_token& stop);
    void RunJob(const Job& job);
    void OnDownloadFile(const std::vector<std::string>& evParams, std::uint64_t script);
    void OnExtractFile(const std::vector<std::string>& evParams, std::uint64_t script);
    void ProgressChanged(const DownloadProcessEvent& e, std::chrono::steady_clock::time_point started,
                         const std::string& file, std::uint64_t script);
    void DownloadTimeoutComplete(WebClientEx& sender, std::uint64_t script);
    void DownloadComplete(const DownloadOutcome& outcome, const std::string& file, std::atomic<bool>& raised,
                          std::uint64_t script);
    void ReapClients();
    /// An event of one job: to `func` for the C++ callers' jobs, to the script's function otherwise; then to the
    /// views.
    void Raise(const NotiData& data, std::uint64_t script);
    void SendEventMessage(const NotiData& data);
    /// Hands an event of a script's job to the main thread; `last` releases the function after the call, and a
    /// null `data` only releases it. Any thread.
    void PassToScript(std::uint64_t script, const NotiData* data, bool last);

    Callback m_SyncEvent;
    Callback func;
    std::string currDownFile;
    std::int64_t currDownFileLength = 0;
    std::int32_t currentPercent = 0;
    std::int64_t currRecvLength = 0;

    std::mutex m_lockObj;  // the job queue; held while a job runs
    // The callback has its own lock, so events raised on other threads while a job runs reach it.
    std::mutex funcMutex_;
    std::condition_variable_any wake_;
    std::deque<Job> events;
    std::jthread thread;

    // The scripts' functions by job; only the main thread touches them, so a Lua value is never copied or released
    // on another thread. The hand-offs reach the manager through `self_`, which turns empty once it is destroyed.
    std::map<std::uint64_t, script::LuaFunction> scriptFunctions_;
    std::uint64_t nextScript_ = 0;
    engine::Ref<ThreadManager> self_;

    struct Running {
        std::unique_ptr<WebClientEx> client;
        std::shared_ptr<std::atomic<bool>> ended;
        std::shared_ptr<std::atomic<bool>> raised;
    };
    mutable std::mutex clientsMutex_;
    std::vector<Running> clients_;
};

template <class C>
void ThreadManager::Describe(C& c) {
    c.Method(
        "AddEvent",
        [](ThreadManager& m, const std::string& key, const std::vector<std::string>& params, script::LuaFunction fn) {
            m.AddEvent(ThreadEvent{key, params}, std::move(fn));
        },
        engine::Defaults(script::LuaFunction{}));
}

}  // namespace vantor
