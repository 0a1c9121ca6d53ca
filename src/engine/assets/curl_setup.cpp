/*
 * Runs libcurl's global set-up behind a once flag and puts the shared options on an easy handle
 * that the caller creates and performs.
 */
#include "engine/assets/curl_setup.h"

#include <mutex>

namespace engine {

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SetCurlTransferBasics(CURL* easy, const std::string& address, long maxRedirects, char* errors) {
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer rather than a copy, so the buffer must stay alive while the
    // handle uses it.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
}

}  // namespace engine
