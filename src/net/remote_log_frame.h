#pragma once
// The development log server's frame, both ways: a length n (one byte when n <= 254, else 0xFF and a
// little-endian 32-bit n), a 16-bit message kind (always 1), the UTF-8 payload and one zero byte; n counts
// everything after the length field.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace vantor {

/// One engine log message as the server gets it.
struct LogItem {
    std::string log;
    std::string stack;
    engine::LogType type = engine::LogType::Log;

    /// {"log":A,"stack":B,"type":C}, each value the Base64 of its UTF-8 text, without the line end.
    std::string ToJsonString() const;
};

/// The engine's name of a log type: "Error", "Assert", "Warning", "Log" or "Exception".
std::string_view LogTypeName(engine::LogType type);

/// A whole frame around `payload`.
std::vector<std::uint8_t> BuildRemoteLogFrame(std::string_view payload);

/// Cuts commands out of received bytes by their length field, so that split and joined frames arrive whole and
/// apart. A command is the frame's text after the kind field, its trailing zero included.
class RemoteLogCutter {
  public:
    /// The largest n accepted; a larger one, or one too small to hold the kind and the zero, is a broken stream.
    static constexpr std::int64_t kMaxFrame = 1048576;

    /// Appends received bytes.
    void Feed(std::span<const std::uint8_t> bytes);
    /// The next whole command, if one is stored.
    std::optional<std::string> Next();
    /// Whether the stream broke (an impossible length); nothing more comes out.
    bool broken() const { return broken_; }

  private:
    std::vector<std::uint8_t> stored_;
    std::size_t begin_ = 0;
    bool broken_ = false;
};

}  // namespace vantor
