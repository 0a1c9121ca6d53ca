/*
 * Reads an address into memory or a file on a thread per load and completes a Future through the
 * engine's Post. Run starts the thread and records it as a job, and Fetch, on that thread, either
 * copies a local file or performs a curl transfer. The mutex guards the job list, while the atomic
 * stopping flag is shared with the running threads. Finished threads are joined when the next load
 * starts, and the rest in the destructor.
 */
#include "engine/assets/web_loader.h"

#include <cstdio>
#include <fstream>

#include "engine/assets/curl_setup.h"

namespace engine {

namespace {

constexpr std::string_view kJar = "jar:file://";
constexpr std::string_view kFile = "file://";
constexpr std::string_view kAssets = "!/assets/";

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Where one transfer's body goes: the file when it is set, otherwise the string. It lives on
// Fetch's stack, which outlasts the transfer that points to it.
struct Sink {
    std::string* text = nullptr;
    std::FILE* file = nullptr;
    std::int64_t bytes = 0;
    const std::atomic<bool>* stopping = nullptr;
};

// Curl takes any return value other than the length it offered as a failure, so 0 stops the
// transfer. Bytes are counted only after they are stored.
std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t len = size * n;
    if (sink->file) {
        if (std::fwrite(data, 1, len, sink->file) != len) return 0;  // a failed write ends the transfer
    } else {
        sink->text->append(data, len);
    }
    sink->bytes += static_cast<std::int64_t>(len);
    return len;
}

// A non-zero return makes curl abort the transfer, which is how the destructor cuts a download
// short.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Sink*>(user)->stopping->load() ? 1 : 0;
}

WebResult ReadLocal(const std::string& source, const std::string& path, bool toFile) {
    WebResult r;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        r.error = "cannot open " + source;
        return r;
    }
    std::ofstream out;
    if (toFile) {
        out.open(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            r.error = "cannot write " + path;
            return r;
        }
    }
    std::vector<char> buf(1 << 16);
    // The last read usually comes up short and sets the stream's fail state, yet its bytes still
    // count: a file of 100000 bytes arrives as 65536 and then 34464, and the loop ends after that.
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        auto got = in.gcount();
        if (got <= 0) break;
        if (toFile) {
            out.write(buf.data(), got);
        } else {
            r.text.append(buf.data(), static_cast<std::size_t>(got));
        }
        r.bytes += got;
    }
    // Only bad() means a read error here, since reaching the end also sets the fail bit.
    if (in.bad()) {
        r.error = "cannot read " + source;
        return r;
    }
    if (toFile) {
        // Closing flushes the buffer, and stream errors stick, so this one check covers the
        // earlier writes as well as the flush.
        out.close();
        if (!out) {
            r.error = "cannot write " + path;
            return r;
        }
    }
    r.ok = true;
    return r;
}

}  // namespace

// Nothing is returned for web addresses and also for a jar address without the assets marker, so a
// caller has to tell those two apart. Anything with no known prefix is taken as a path.
std::optional<std::string> LocalPathOfAddress(const std::string& address) {
    if (StartsWith(address, kJar)) {
        // The packaged resources of an Android application live in its archive; this player keeps them in the
        // application folder's StreamingAssets.
        auto rest = address.substr(kJar.size());
        auto bang = rest.find(kAssets);
        if (bang == std::string::npos) return std::nullopt;
        return rest.substr(0, bang) + "/StreamingAssets/" + rest.substr(bang + kAssets.size());
    }
    if (StartsWith(address, kFile)) return address.substr(kFile.size());
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) return std::nullopt;
    return address;
}

// The flag is set before the joins so that running transfers give up. The threads use this
// object's members and have to end before it does; they never take the mutex, so joining under it
// cannot deadlock.
WebLoader::~WebLoader() {
    stopping_ = true;
    std::lock_guard lock(mutex_);
    for (auto& j : jobs_)
        if (j.thread.joinable()) j.thread.join();
}

Future<WebResult> WebLoader::Load(std::string address) {
    return Run(std::move(address), {}, false);
}

Future<WebResult> WebLoader::LoadToFile(std::string address, std::string path) {
    return Run(std::move(address), std::move(path), true);
}

// The caller holds the mutex. The done flag is the last thing a job's thread sets, so the join
// waits only for the thread to exit.
void WebLoader::Reap() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

Future<WebResult> WebLoader::Run(std::string address, std::string path, bool toFile) {
    Engine* e = &engine_;
    Promise<WebResult> promise([e](std::function<void()> fn) { e->Post(std::move(fn)); });
    auto future = promise.GetFuture();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(mutex_);
    Reap();
    jobs_.push_back(
        {std::thread([this, promise, done, address = std::move(address), path = std::move(path), toFile]() mutable {
             auto result = Fetch(address, path, toFile);
             // Once the loader is stopping the result is dropped and the promise is not completed
             // here.
             if (!stopping_) promise.Complete(std::move(result));
             done->store(true);
         }),
         done});
    return future;
}

WebResult WebLoader::Fetch(const std::string& address, const std::string& path, bool toFile) {
    if (auto local = LocalPathOfAddress(address)) return ReadLocal(*local, path, toFile);
    // A jar address that gave no local path ends here, before it could reach curl.
    if (StartsWith(address, kJar)) return {false, 0, "not a packaged-resource address: " + address, {}, 0};

    CurlGlobalInit();
    WebResult r;
    Sink sink;
    sink.text = &r.text;
    sink.stopping = &stopping_;
    if (toFile) {
        sink.file = std::fopen(path.c_str(), "wb");
        if (!sink.file) {
            r.error = "cannot write " + path;
            return r;
        }
    }
    CURL* curl = curl_easy_init();
    char errbuf[CURL_ERROR_SIZE] = {};
    SetCurlTransferBasics(curl, address, 8L, errbuf);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds > 0 ? stallSeconds : 30));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Curl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    r.bytes = sink.bytes;
    bool closed = true;
    // The file is closed whatever the outcome, and a failed close counts as a write error because
    // buffered data may not have reached the disk.
    if (sink.file) closed = std::fclose(sink.file) == 0;
    if (code != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else if (!closed) {
        r.error = "cannot write " + path;
    } else {
        r.ok = true;
    }
    // An error page's body is not passed on as text; status and bytes still tell what came back.
    if (!r.ok) r.text.clear();
    return r;
}

}  // namespace engine
