#include "net/async_http.h"

#include <stdexcept>

#include "common/encryption_and_decryption_util.h"
#include "engine/core/log.h"
#include "net/http_worker.h"

namespace vantor {

namespace {

constexpr const char* kNoResponse = "connect failed";

std::shared_ptr<HttpRequest> BytePost(const std::string& uri, const std::shared_ptr<Zub::PacketStream>& packet) {
    if (!packet) throw std::invalid_argument("a packet is needed");
    auto request = std::make_shared<HttpRequest>("POST", uri);
    request->SetHeader("Content-Type", "application/octet-stream");
    request->SetBody(packet->Buffer());  // the whole array, whatever its Size
    return request;
}

std::shared_ptr<HttpRequest> InitPost(const std::string& uri, const script::LuaFunction& init) {
    auto request = std::make_shared<HttpRequest>("POST", uri);
    // A request that its init callback could not complete is not sent half made.
    if (init && !init.Call(request)) throw std::runtime_error("the init callback failed; nothing was sent");
    return request;
}

/// Text replies: the body as text, or (deciphering) the deciphered body.
void SubmitText(std::shared_ptr<HttpRequest> request, const script::LuaFunction& callback, bool decipher) {
    if (!callback) {
        HttpWorker::Current().Submit(std::move(request), [](const HttpResult&) {});
        return;
    }
    HttpWorker::Current().Submit(std::move(request), [callback, decipher](HttpResult r) {
        if (!r.responded) {
            callback.Call(-1, std::string(kNoResponse), std::optional<std::string>(std::string()));
            return;
        }
        if (r.status != 200) {
            callback.Call(r.status, r.message, std::optional<std::string>());
            return;
        }
        if (!decipher) {
            callback.Call(200, r.message, std::optional<std::string>(std::string(r.body.begin(), r.body.end())));
            return;
        }
        std::string text;
        try {
            text = EncryptionAndDecryptionUtil::decryptCustom(r.body);
        } catch (const std::exception& e) {
            engine::LogError("AsyncHttp: cannot decipher the reply: {}", e.what());
            callback.Call(-1, std::string(kNoResponse), std::optional<std::string>(std::string()));
            return;
        }
        callback.Call(200, r.message, std::optional<std::string>(std::move(text)));
    });
}

}  // namespace

std::optional<std::vector<std::uint8_t>> AsyncHttp::FramedBody(std::span<const std::uint8_t> reply) {
    if (reply.size() < 2) return std::nullopt;
    const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>((reply[0] << 8) | reply[1]));
    if (length < 0 || reply.size() - 2 < static_cast<std::size_t>(length)) return std::nullopt;
    return std::vector<std::uint8_t>(reply.begin() + 2, reply.begin() + 2 + length);
}

void AsyncHttp::Post(const std::string& uri, const std::shared_ptr<Zub::PacketStream>& packet,
                     const script::LuaFunction& callback) {
    auto request = BytePost(uri, packet);
    HttpWorker::Current().Submit(std::move(request), [callback](HttpResult r) {
        if (!callback) return;
        const std::shared_ptr<Zub::PacketStream> none;
        if (!r.responded) return void(callback.Call(-1, std::string(kNoResponse), none));
        if (r.status != 200) return void(callback.Call(r.status, r.message, none));
        auto body = FramedBody(r.body);
        // A reply that its own length field contradicts is no packet.
        if (!body) return void(callback.Call(-1, std::string(kNoResponse), none));
        const auto size = static_cast<std::int32_t>(body->size());
        callback.Call(200, r.message, std::make_shared<Zub::PacketStream>(std::move(*body), size));
    });
}

void AsyncHttp::Get(const std::string& uri, const script::LuaFunction& callback) {
    SubmitText(std::make_shared<HttpRequest>("GET", uri), callback, false);
}

void AsyncHttp::PostAndDecrypt(const std::string& uri, const script::LuaFunction& initCallback,
                               const script::LuaFunction& responseCallback) {
    SubmitText(InitPost(uri, initCallback), responseCallback, true);
}

void AsyncHttp::PostBinAndDecrypt(const std::string& uri, const std::shared_ptr<Zub::PacketStream>& packet,
                                  const script::LuaFunction& responseCallback) {
    SubmitText(BytePost(uri, packet), responseCallback, true);
}

void AsyncHttp::HttpPost(const std::string& uri, const script::LuaFunction& initCallback,
                         const script::LuaFunction& responseCallback) {
    SubmitText(InitPost(uri, initCallback), responseCallback, false);
}

}  // namespace vantor
