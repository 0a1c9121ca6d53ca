#include "host/thread_manager.h"

#include <utility>

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/core/log.h"
#include "resources/web_client_ex.h"

namespace vantor {

ThreadManager::ThreadManager() : self_(this) {
    m_SyncEvent = [this](const NotiData& d) { OnSyncEvent(d); };
}

ThreadManager::~ThreadManager() {
    // Also when the component is dropped without its destruction step (an engine torn down in a test).
    if (thread.joinable()) {
        thread.request_stop();
        wake_.notify_all();
        thread.join();
    }
    std::lock_guard lock(clientsMutex_);
    clients_.clear();
}

void ThreadManager::Start() {
    thread = std::jthread([this](const std::stop_token& stop) { OnUpdate(stop); });
}

void ThreadManager::OnDestroy() {
    if (thread.joinable()) {
        thread.request_stop();
        wake_.notify_all();
        thread.join();
    }
    std::vector<Running> ending;
    {
        std::lock_guard lock(clientsMutex_);
        ending.swap(clients_);
    }
    ending.clear();  // cancels the downloads and joins their threads, outside the lock their handlers may not take
}

void ThreadManager::AddEvent(ThreadEvent ev, Callback f) {
    {
        std::scoped_lock lock(m_lockObj, funcMutex_);
        func = std::move(f);
        events.push_back({std::move(ev), 0});
    }
    wake_.notify_all();
}

void ThreadManager::AddEvent(ThreadEvent ev, script::LuaFunction fn) {
    std::uint64_t key = ++nextScript_;
    scriptFunctions_.emplace(key, std::move(fn));
    {
        std::lock_guard lock(m_lockObj);
        events.push_back({std::move(ev), key});
    }
    wake_.notify_all();
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
    Callback f;
    {
        std::lock_guard lock(funcMutex_);
        f = func;
    }
    if (f) f(data);
    SendEventMessage(data);
}

namespace {
/// What the views and the scripts receive of an event: a progress record's text form, a retry count, or nil.
script::Value EventBody(const NotiData& data) {
    script::Value body;
    if (auto* p = std::any_cast<DownloadProcessEvent>(&data.evParam)) {
        body = p->ToString();
    } else if (auto* n = std::any_cast<std::int32_t>(&data.evParam)) {
        body = *n;
    }
    return body;
}
}  // namespace

void ThreadManager::SendEventMessage(const NotiData& data) {
    if (auto* facade = Facade::Instance()) facade->SendMessageCommand(data.evName, EventBody(data));
}

void ThreadManager::Raise(const NotiData& data, std::uint64_t script) {
    if (script == 0) {
        m_SyncEvent(data);
        return;
    }
    // Completion is the last event of a job.
    PassToScript(script, &data, data.evName == NotiConst::UPDATE_DOWNLOAD);
    SendEventMessage(data);
}

void ThreadManager::PassToScript(std::uint64_t script, const NotiData* data, bool last) {
    std::string name = data ? data->evName : std::string();
    script::Value body = data ? EventBody(*data) : script::Value();
    engine().Post([self = self_, script, name = std::move(name), body = std::move(body), call = data != nullptr, last] {
        auto* m = self.Get();
        if (!m) return;  // destroyed: its functions went with it
        auto it = m->scriptFunctions_.find(script);
        if (it == m->scriptFunctions_.end()) return;
        script::LuaFunction fn = it->second;
        if (last) m->scriptFunctions_.erase(it);
        if (call) fn.Call(name, body);
    });
}

std::size_t ThreadManager::RunningDownloads() const {
    std::lock_guard lock(clientsMutex_);
    std::size_t n = 0;
    for (auto& r : clients_)
        if (!r.ended->load()) ++n;
    return n;
}

void ThreadManager::OnUpdate(const std::stop_token& stop) {
    std::unique_lock lock(m_lockObj);
    while (!stop.stop_requested()) {
        if (!events.empty()) {
            Job job = std::move(events.front());
            events.pop_front();
            try {
                RunJob(job);
            } catch (const std::exception& e) {
                engine::LogError("{}", e.what());
                if (job.script) PassToScript(job.script, nullptr, true);  // a failed job never completes
            }
        }
        lock.unlock();
        ReapClients();
        lock.lock();
        if (events.empty())
            wake_.wait_for(lock, stop, std::chrono::milliseconds(50), [this] { return !events.empty(); });
    }
}

void ThreadManager::RunJob(const Job& job) {
    if (job.ev.Key == NotiConst::UPDATE_EXTRACT) {
        OnExtractFile(job.ev.evParams, job.script);
    } else if (job.ev.Key == NotiConst::UPDATE_DOWNLOAD) {
        OnDownloadFile(job.ev.evParams, job.script);
    } else if (job.script) {
        PassToScript(job.script, nullptr, true);  // an unknown job is dropped
    }
}

void ThreadManager::OnExtractFile(const std::vector<std::string>&, std::uint64_t script) {
    Raise(NotiData(NotiConst::UPDATE_DOWNLOAD, {}), script);
}

void ThreadManager::OnDownloadFile(const std::vector<std::string>& evParams, std::uint64_t script) {
    if (evParams.size() < 2) throw std::runtime_error("UpdateDownload needs an address and a local file");
    const std::string& url = evParams[0];
    const std::string& file = evParams[1];
    currDownFile = file;
    auto started = std::chrono::steady_clock::now();
    Running r{std::make_unique<WebClientEx>(), std::make_shared<std::atomic<bool>>(false),
              std::make_shared<std::atomic<bool>>(false)};
    auto& client = *r.client;
    client.SetTimeoutSpan(downloadTimeout);
    client.SetNeedRetry(true);
    client.DownloadTimeoutCompleted.Add(
        [this, script](WebClientEx& sender) { DownloadTimeoutComplete(sender, script); });
    client.DownloadProgressChanged.Add([this, started, file, script](WebClientEx&, const DownloadProcessEvent& e) {
        ProgressChanged(e, started, file, script);
    });
    auto ended = r.ended;
    auto raised = r.raised;
    client.DownloadFileCompleted.Add([this, file, ended, raised, script](WebClientEx&, const DownloadOutcome& outcome) {
        // A failed attempt is retried by the client after its time-out; only success ends the download.
        if (!outcome.succeeded) return;
        DownloadComplete(outcome, file, *raised, script);
        ended->store(true);
        wake_.notify_all();
    });
    {
        std::lock_guard lock(clientsMutex_);
        clients_.push_back(std::move(r));
    }
    client.DownloadFileAsyncWithTimeout(url, file);
}

void ThreadManager::ProgressChanged(const DownloadProcessEvent& e, std::chrono::steady_clock::time_point started,
                                    const std::string& file, std::uint64_t script) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    DownloadProcessEvent ev = e;
    ev.speed = FormatDownloadSpeed(e.receivedBytes, seconds);
    ev.filename = file;
    currDownFileLength = e.totalBytesToReceive;
    currentPercent = static_cast<std::int32_t>(e.percent);
    currRecvLength = e.receivedBytes;
    Raise(NotiData(NotiConst::UPDATE_PROGRESS, ev), script);
}

void ThreadManager::DownloadTimeoutComplete(WebClientEx& sender, std::uint64_t script) {
    if (sender.Finish()) return;
    Raise(NotiData(NotiConst::UPDATE_TIMEOUT_RETRY, static_cast<std::int32_t>(sender.RetryTimes())), script);
}

void ThreadManager::DownloadComplete(const DownloadOutcome& outcome, const std::string& file, std::atomic<bool>& raised,
                                     std::uint64_t script) {
    if (raised.exchange(true)) return;
    DownloadProcessEvent ev;
    ev.totalBytesToReceive = outcome.totalBytes;
    ev.receivedBytes = outcome.totalBytes;
    ev.percent = 100;
    ev.speed = "100 KB/s";
    ev.filename = file;
    Raise(NotiData(NotiConst::UPDATE_DOWNLOAD, ev), script);
}

void ThreadManager::ReapClients() {
    std::vector<Running> done;
    {
        std::lock_guard lock(clientsMutex_);
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (it->ended->load()) {
                done.push_back(std::move(*it));
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joins the finished transfers' threads here, never from inside their own handlers.
}

}  // namespace vantor
