#pragma once
// One HTTP request as the scripts complete it before it is sent: its headers, form fields or raw body. The URI is
// checked when the request is made: an absolute http or https address, nothing else.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace vantor {

class HttpRequest : public engine::Object {
    VANTOR_CLASS(HttpRequest, engine::Object, "HttpRequest")

  public:
    /// Throws std::invalid_argument when `uri` is not an absolute http or https URI.
    HttpRequest(std::string method, const std::string& uri);

    const std::string& uri() const { return uri_; }
    const std::string& method() const { return method_; }

    /// Adds a header; a name that is not an HTTP token, or a line break in the value, is an error.
    void SetHeader(const std::string& name, const std::string& value);
    /// Adds a form field, sent URL-encoded as the body unless a raw body is set.
    void AddField(const std::string& name, const std::string& value);
    /// The body as given; it replaces any form fields.
    void SetBody(std::span<const std::uint8_t> body);
    /// The whole request's time limit, in seconds (0: none).
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }

    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool hasBody() const { return hasBody_; }
    const std::vector<std::uint8_t>& body() const { return body_; }
    double timeoutSeconds() const { return timeoutSeconds_; }

  private:
    std::string method_;
    std::string uri_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<std::pair<std::string, std::string>> fields_;
    std::vector<std::uint8_t> body_;
    bool hasBody_ = false;
    double timeoutSeconds_ = 30;
};

template <class C>
void HttpRequest::Describe(C& c) {
    c.Property("uri", &HttpRequest::uri);
    c.Property("method", &HttpRequest::method);
    c.Method("SetHeader", &HttpRequest::SetHeader);
    c.Method("AddField", &HttpRequest::AddField);
    c.Method("SetBody", &HttpRequest::SetBody);
    c.Method("SetTimeout", &HttpRequest::SetTimeout);
}

}  // namespace vantor
