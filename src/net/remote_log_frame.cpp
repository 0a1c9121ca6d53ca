/*
 * Turns log items into JSON text, wraps text in length-prefixed frames and cuts a received byte
 * stream back into commands. The cutter keeps its bytes from one Feed to the next, so a caller
 * feeds what arrives and then calls Next until it returns nothing. A bad length stops the cutter
 * for good, because no later frame start can be found without it.
 */
#include "net/remote_log_frame.h"

#include "common/base64.h"

namespace vantor {

namespace {
std::span<const std::uint8_t> BytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

// Log leaves the switch by break, so a value outside the enum also yields "Log".
std::string_view LogTypeName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return "Error";
        case engine::LogType::Assert:
            return "Assert";
        case engine::LogType::Warning:
            return "Warning";
        case engine::LogType::Exception:
            return "Exception";
        case engine::LogType::Log:
            break;
    }
    return "Log";
}

// Base64 text holds no quote, backslash or control character, so the values need no JSON escaping.
std::string LogItem::ToJsonString() const {
    return "{\"log\":\"" + Base64Encode(BytesOf(log)) + "\",\"stack\":\"" + Base64Encode(BytesOf(stack)) +
           "\",\"type\":\"" + Base64Encode(BytesOf(LogTypeName(type))) + "\"}";
}

std::vector<std::uint8_t> BuildRemoteLogFrame(std::string_view payload) {
    // Two kind bytes and the closing zero make the 3. A payload of 251 bytes gives n = 254 in one
    // byte; 252 gives 255, which needs the long form because 0xFF is its marker.
    const std::uint64_t n = payload.size() + 3;
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 8);
    if (n <= 254) {
        frame.push_back(static_cast<std::uint8_t>(n));
    } else {
        frame.push_back(0xFF);
        for (int i = 0; i < 4; ++i) frame.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    frame.push_back(1);
    frame.push_back(0);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    return frame;
}

void RemoteLogCutter::Feed(std::span<const std::uint8_t> bytes) {
    if (broken_) return;
    // Everything stored was taken, so the store restarts without moving a byte.
    if (begin_ > 0 && begin_ == stored_.size()) {
        stored_.clear();
        begin_ = 0;
    }
    stored_.insert(stored_.end(), bytes.begin(), bytes.end());
}

std::optional<std::string> RemoteLogCutter::Next() {
    if (broken_) return std::nullopt;
    const std::span<const std::uint8_t> left(stored_.data() + begin_, stored_.size() - begin_);
    if (left.empty()) return std::nullopt;
    std::size_t header = 1;
    std::int64_t n = left[0];
    if (left[0] == 0xFF) {
        header = 5;
        if (left.size() < header) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(left[1 + i]) << (8 * i);
        // Read as signed, a length with its top bit set turns negative and fails the range check
        // below, before the cast to size_t.
        n = static_cast<std::int32_t>(v);
    }
    if (n < 3 || n > kMaxFrame) {
        broken_ = true;
        return std::nullopt;
    }
    const auto whole = header + static_cast<std::size_t>(n);
    // Nothing is consumed yet; the next call reads the same header again.
    if (left.size() < whole) return std::nullopt;
    // Skips the two kind bytes without checking them. With n = 13 the command has 11 characters,
    // the last being the zero.
    std::string command(reinterpret_cast<const char*>(left.data() + header + 2), static_cast<std::size_t>(n) - 2);
    begin_ += whole;
    // Keep the store small once a good part of it was taken.
    if (begin_ > 65536 && begin_ * 2 > stored_.size()) {
        // More than half is erased, so fewer bytes move than are dropped. The command already owns
        // its copy.
        stored_.erase(stored_.begin(), stored_.begin() + static_cast<std::ptrdiff_t>(begin_));
        begin_ = 0;
    }
    return command;
}

}  // namespace vantor
