/*
 * Builds up one HTTP request and refuses bad input by throwing before anything is stored. The
 * constructor has libcurl parse the URI, and SetHeader checks names and values. Form fields and
 * body bytes are kept as given, since HttpWorker escapes the fields when it sends them.
 */
#include "net/http_request.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace vantor {

namespace {

bool IsTokenChar(char ch) {
    const auto u = static_cast<unsigned char>(ch);
    if (u <= 32 || u >= 127) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(ch) == std::string_view::npos;
}

void CheckUri(const std::string& uri) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, uri.c_str(), 0) != CURLUE_OK)
        throw std::invalid_argument("not an absolute URI: " + uri);
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        throw std::invalid_argument("not an absolute URI: " + uri);
    const std::string s = scheme;
    curl_free(scheme);
    if (s != "http" && s != "https") throw std::invalid_argument("only http and https are allowed: " + uri);
}

}  // namespace

HttpRequest::HttpRequest(std::string method, const std::string& uri) : method_(std::move(method)), uri_(uri) {
    CheckUri(uri);
}

void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    if (name.empty()) throw std::invalid_argument("an empty header name");
    for (char ch : name)
        if (!IsTokenChar(ch)) throw std::invalid_argument("header name '" + name + "' is not a token");
    // A CR or LF would end the header line early and let the rest of the value pass as another
    // header.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("header '" + name + "' holds a line break");
    headers_.emplace_back(name, value);
}

void HttpRequest::AddField(const std::string& name, const std::string& value) {
    fields_.emplace_back(name, value);
}

void HttpRequest::SetBody(std::span<const std::uint8_t> body) {
    body_.assign(body.begin(), body.end());
    // Kept apart from body_ so that an empty raw body still counts as set and the form fields stay
    // unused.
    hasBody_ = true;
}

}  // namespace vantor
