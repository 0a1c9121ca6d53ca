#include "net/translation.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "common/md5.h"
#include "common/settings.h"
#include "engine/core/log.h"

namespace vantor {

namespace {

constexpr const char* kPath = "/api/trans/vip/translate";
constexpr std::size_t kMaxReply = std::size_t{4} << 20;

/// Percent-encoding of a query component (RFC 3986 unreserved characters stay).
std::string Encode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : s) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '.' || ch == '_' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        }
    }
    return out;
}

std::string TextOf(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return {};
    return j.dump();
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<std::string*>(out);
    if (body.size() + size * count > kMaxReply) return 0;  // a failed request: the empty list
    body.append(data, size * count);
    return size * count;
}

/// The reply body of a GET, or the empty text when the request fails in any way.
std::string Download(const std::string& url) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) return {};
    std::string body;
    auto* e = easy.get();
    if (curl_easy_setopt(e, CURLOPT_URL, url.c_str()) != CURLE_OK ||
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return {};
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 15000L);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(e) != CURLE_OK) return {};
    return body;
}

}  // namespace

std::string LanguageName(TranslationLanguage language) {
    const auto i = static_cast<std::int32_t>(language);
    return i >= 0 && i < kTranslationLanguageCount ? kTranslationLanguageNames[i] : "auto";
}

std::shared_ptr<TranslationResp> TranslationResp::Parse(const std::string& json) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto made = std::make_shared<TranslationResp>();
    auto& r = *made;
    auto text = [&](const char* key, std::string& into) {
        if (auto it = j.find(key); it != j.end()) into = TextOf(*it);
    };
    text("Error_code", r.Error_code);
    text("Error_msg", r.Error_msg);
    text("from", r.from);
    text("to", r.to);
    text("Query", r.Query);
    if (auto it = j.find("trans_result"); it != j.end() && it->is_array()) {
        r.hasTransResult = true;
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            TranslationResult one;
            if (auto s = entry.find("src"); s != entry.end()) one.src = TextOf(*s);
            if (auto d = entry.find("dst"); d != entry.end()) one.dst = TextOf(*d);
            r.trans_result.push_back(std::move(one));
        }
    }
    if (auto it = j.find("error_code"); it != j.end() && !it->is_null()) r.error_code = TextOf(*it);
    return made;
}

std::string Translation::GetMD5WithString(const std::string& input) {
    return md5(input);
}

std::string Translation::RequestUrl(const std::string& host, const std::string& q, TranslationLanguage from,
                                    TranslationLanguage to, const std::string& domain, const std::string& salt) {
    const std::string sign = GetMD5WithString(appId.get() + q + salt + password.get());
    std::string base = host;
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kPath + "?q=" + Encode(q) + "&from=" + Encode(LanguageName(from)) +
           "&to=" + Encode(LanguageName(to)) + "&appid=" + Encode(appId.get()) + "&salt=" + Encode(salt) +
           "&domain=" + Encode(domain) + "&sign=" + sign;
}

std::vector<std::string> Translation::ReadReply(const std::string& reply) {
    std::vector<std::string> out;
    auto resp = TranslationResp::Parse(reply);
    if (!resp) return out;
    if (resp->hasTransResult) {
        for (const auto& r : resp->trans_result) out.push_back(r.dst);
        return out;
    }
    if (resp->error_code) {
        out.push_back(*resp->error_code);
        engine::LogError("[TranslationResp.Do] error_code = {}", *resp->error_code);
    }
    return out;
}

std::vector<std::string> Translation::Do(const std::string& q, TranslationLanguage from, TranslationLanguage to,
                                         const std::string& domain) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto salt = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
    const std::string host = Settings::Current().RequireText("TranslationHost");
    return ReadReply(Download(RequestUrl(host, q, from, to, domain, salt)));
}

}  // namespace vantor
