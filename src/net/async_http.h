#pragma once
// Five one-shot asynchronous HTTP requests for the scripts. Each ends in exactly one call of the script's callback,
// on the main thread, with a status code, a message and the data: -1 and "connect failed" when no response came,
// the status and its reason text otherwise, and data only for status 200.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "net/http_request.h"
#include "net/packet_stream.h"
#include "script/function.h"

namespace vantor {

class AsyncHttp : public engine::Object {
    VANTOR_CLASS(AsyncHttp, engine::Object, "AsyncHttp")

  public:
    /// A byte POST of the packet's whole array; the reply body is a length-framed packet.
    static void Post(const std::string& uri, const std::shared_ptr<Zub::PacketStream>& packet,
                     const script::LuaFunction& callback);
    /// A GET whose reply is text.
    static void Get(const std::string& uri, const script::LuaFunction& callback);
    /// A POST that the init callback completes; the reply is deciphered to text.
    static void PostAndDecrypt(const std::string& uri, const script::LuaFunction& initCallback,
                               const script::LuaFunction& responseCallback);
    /// A byte POST of the packet's whole array; the reply is deciphered to text.
    static void PostBinAndDecrypt(const std::string& uri, const std::shared_ptr<Zub::PacketStream>& packet,
                                  const script::LuaFunction& responseCallback);
    /// A POST that the init callback completes; the reply is text.
    static void HttpPost(const std::string& uri, const script::LuaFunction& initCallback,
                         const script::LuaFunction& responseCallback);

    /// The body of a framed reply: a big-endian signed 16-bit length L, then L bytes (later bytes are ignored).
    /// None when the reply is shorter than its length field says or the length is negative.
    static std::optional<std::vector<std::uint8_t>> FramedBody(std::span<const std::uint8_t> reply);
};

template <class C>
void AsyncHttp::Describe(C& c) {
    c.template Constructor<>();
    c.Static("Post", &AsyncHttp::Post);
    c.Static("Get", &AsyncHttp::Get);
    c.Static("PostAndDecrypt", &AsyncHttp::PostAndDecrypt);
    c.Static("PostBinAndDecrypt", &AsyncHttp::PostBinAndDecrypt);
    c.Static("HttpPost", &AsyncHttp::HttpPost);
}

}  // namespace vantor
