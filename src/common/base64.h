#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" pads).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

/// Encodes bytes as padded standard Base64.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
/// Decodes padded standard Base64; throws std::invalid_argument on a malformed text.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

/// The bytes of a text, without copying.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace vantor
