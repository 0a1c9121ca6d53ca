#pragma once
// RFC 4648 Base32 (upper-case alphabet, "=" pads): the encoding under the scrambled resource names.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class Base32 {
  public:
    /// The 32 characters, in value order.
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    static constexpr char kPad = '=';

    /// Encodes most significant bit first, padded with "=" to a multiple of 8 characters.
    static std::string Encode(std::span<const std::uint8_t> input);
    /// Decodes upper-case Base32; trailing "=" are dropped, as are bits left over at the end.
    /// Throws std::invalid_argument("input") on any character outside the alphabet and "=".
    static std::vector<std::uint8_t> Decode(std::string_view input);
};

}  // namespace vantor
