#pragma once
// What every HTTP transfer of the engine and the host shares: libcurl's set-up, run once, and the options that hold
// a transfer to http and https with verified peers.
#include <string>

#include <curl/curl.h>

namespace engine {

/// libcurl's process-wide set-up; any thread, runs once.
void CurlGlobalInit();

/// Sets the address; http and https only, for redirects too (at most `maxRedirects`); certificates and host names
/// verified; no signals; libcurl's message of a failure into `errors` (CURL_ERROR_SIZE bytes).
void SetCurlTransferBasics(CURL* easy, const std::string& address, long maxRedirects, char* errors);

}  // namespace engine
