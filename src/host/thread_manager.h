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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/base.h"
#include "resources/download_process_event.h"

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
    /// Calls the callback, then sends the facade message named after the event. On the raising thread.
    void OnSyncEvent(const NotiData& data);

    /// No-progress time-out of the download clients (5 seconds); tests shorten it.
    std::chrono::milliseconds downloadTimeout{5000};

  private:
    void OnUpdate(const std::stop_token& stop);
    void RunJob(const ThreadEvent& ev);
    void OnDownloadFile(const std::vector<std::string>& evParams);
    void OnExtractFile(const std::vector<std::string>& evParams);
    void ProgressChanged(const DownloadProcessEvent& e, std::chrono::steady_clock::time_point started,
                         const std::string& file);
    void DownloadTimeoutComplete(WebClientEx& sender);
    void DownloadComplete(const DownloadOutcome& outcome, const std::string& file, std::atomic<bool>& raised);
    void ReapClients();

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
    std::deque<ThreadEvent> events;
    std::jthread thread;

    struct Running {
        std::unique_ptr<WebClientEx> client;
        std::shared_ptr<std::atomic<bool>> ended;
        std::shared_ptr<std::atomic<bool>> raised;
    };
    std::mutex clientsMutex_;
    std::vector<Running> clients_;
};

template <class C>
void ThreadManager::Describe(C& c) {
    c.Method("AddEvent", [](ThreadManager& m, const std::string& key, const std::vector<std::string>& params) {
        m.AddEvent({key, params}, {});
    });
}

}  // namespace vantor
