/*
 * Runs HTTP transfers on one thread through a libcurl multi handle. Submit queues a transfer under
 * lock_ and wakes the thread; Run takes the queue, prepares each transfer, keeps it in open_ while
 * curl works on it, and passes its outcome to Finish, which posts the callback to the engine. Only
 * stop_ and incoming_ are shared under the lock; open_ belongs to the thread until the destructor
 * has joined it.
 */
#include "net/http_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace vantor {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr std::size_t kMaxBody = std::size_t{64} << 20;

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

}  // namespace

// Once Prepare has run, curl holds raw pointers to this object and its buffers, so it must keep
// its address until its easy handle is gone. Moving the owning unique_ptr between lists does not
// change that address.
struct HttpWorker::Transfer {
    std::shared_ptr<const HttpRequest> request;
    std::function<void(HttpResult)> done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // CURLOPT_POSTFIELDS does not copy the data, so the bytes must live here for the whole
    // transfer.
    std::string postBody;
    HttpResult result;
    char errors[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list it refers to, and must already be out of the
        // multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& body = static_cast<Transfer*>(self)->result.body;
        // A reply beyond any the game expects ends the transfer (no response) rather than the memory.
        if (body.size() + size * count > kMaxBody) return 0;
        body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                    reinterpret_cast<const std::uint8_t*>(data) + size * count);
        return size * count;
    }
    // Called for each header line. Lines other than a status line leave the message alone; a later
    // status line, as after an interim 1xx reply, replaces it.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        if (auto reason = ReasonOf(std::string_view(data, size * count)))
            static_cast<Transfer*>(self)->result.message = std::move(*reason);
        return size * count;
    }

    /// Builds the easy handle; false when curl refuses an option.
    bool Prepare() {
        easy = curl_easy_init();
        if (!easy) return false;
        const auto& r = *request;
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, r.uri().c_str()) == CURLE_OK;
        // Only the two web schemes, also across redirects; certificates and host names are always checked.
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for time-outs, which would be unsuitable in a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
        // Zero or less leaves curl's default of no overall limit; 2.5 seconds becomes 2500 ms. The
        // connect limit above applies either way.
        if (r.timeoutSeconds() > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds() * 1000));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

        if (r.method() == "POST") {
            if (r.hasBody()) {
                postBody.assign(r.body().begin(), r.body().end());
            } else {
                // Fields a = "1 2" and b = "x&y" become a=1%202&b=x%26y. Even an empty first pair
                // adds "=", so the emptiness test places each separator correctly.
                for (const auto& [name, value] : r.fields()) {
                    char* n = curl_easy_escape(easy, name.data(), static_cast<int>(name.size()));
                    char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
                    if (!postBody.empty()) postBody += '&';
                    postBody += std::string(n ? n : "") + "=" + (v ? v : "");
                    curl_free(n);
                    curl_free(v);
                }
            }
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.data());
            // The explicit size lets a raw body hold zero bytes, where curl would otherwise stop
            // at the first one.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // No wait for "100 Continue": the bodies are small and some servers never send it.
        headers = curl_slist_append(headers, "Expect:");
        // Repeated names each get a line of their own. Without a Content-Type among them, curl
        // labels a POST as application/x-www-form-urlencoded, even with a raw body.
        for (const auto& [name, value] : r.headers()) {
            std::string line = name;
            line.append(": ").append(value);
            headers = curl_slist_append(headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return ok;
    }
};

HttpWorker::HttpWorker(engine::Engine& engine) : engine_(engine) {
    GlobalInit();
    multi_ = curl_multi_init();
    // Started last, because Run uses multi_ at once.
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(lock_);
        stop_ = true;
    }
    // Ends a poll in progress, so that the join need not wait out its one-second limit.
    curl_multi_wakeup(Multi(multi_));
    thread_.join();
    // The join has made open_ free to touch here. Each easy handle must leave the multi handle
    // before its Transfer cleans it up, and the multi handle goes last.
    for (auto& t : open_) curl_multi_remove_handle(Multi(multi_), t->easy);
    open_.clear();
    incoming_.clear();
    curl_multi_cleanup(Multi(multi_));
}

HttpWorker& HttpWorker::Current() {
    return engine::Engine::Current()->Get<HttpWorker>();
}

void HttpWorker::Submit(std::shared_ptr<const HttpRequest> request, std::function<void(HttpResult)> done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    {
        std::lock_guard lock(lock_);
        incoming_.push_back(std::move(t));
    }
    // A wake-up that comes while the thread is not polling makes its next poll return at once, so
    // a transfer queued just after the swap in Run is not left waiting.
    curl_multi_wakeup(Multi(multi_));
}

// For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text from 13 on is returned.
// "HTTP/2 200" has no second space and gives an empty string, not none, which lets OnHeader clear
// an earlier reason.
std::optional<std::string> HttpWorker::ReasonOf(std::string_view line) {
    if (!line.starts_with("HTTP/")) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const auto codeAt = line.find(' ');
    if (codeAt == std::string_view::npos) return std::nullopt;
    const auto reasonAt = line.find(' ', codeAt + 1);
    return reasonAt == std::string_view::npos ? std::string() : std::string(line.substr(reasonAt + 1));
}

// Moves the callback, result and request out of t, so the result must be complete before the call.
// Only the curl side is left for the worker thread to free.
void HttpWorker::Finish(Transfer& t) {
    // The callback and the request (which the scripts may also hold) go to the main thread and end there.
    engine_.Post([done = std::move(t.done), r = std::move(t.result), keep = std::move(t.request)]() mutable {
        done(std::move(r));
    });
}

void HttpWorker::Run() {
    auto* multi = Multi(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(lock_);
            if (stop_) return;
            // Only the swap happens under the lock, so Submit never waits for Prepare.
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) {
            if (!t->Prepare() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                t->result.error = "the request could not be made";
                Finish(*t);
                continue;
            }
            open_.push_back(std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it =
                std::find_if(open_.begin(), open_.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == open_.end()) continue;
            auto t = std::move(*it);
            open_.erase(it);
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // Any HTTP status counts as a response, so a 404 arrives with responded true. The
            // status stays 0 when no reply was received.
            if (msg->data.result == CURLE_OK && status > 0) {
                t->result.responded = true;
                t->result.status = static_cast<std::int32_t>(status);
            } else {
                // The buffer starts zeroed, so an empty first character means curl wrote no detail
                // and its general text is used.
                t->result.error = t->errors[0] ? t->errors : curl_easy_strerror(msg->data.result);
            }
            // This invalidates msg, so its result has to be read above. The Transfer is freed at
            // the end of this pass, after its handle has left.
            curl_multi_remove_handle(multi, t->easy);
            Finish(*t);
        }
        // Sleeps until a socket is ready, a curl timer is due, a wake-up comes or a second has
        // passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace vantor
