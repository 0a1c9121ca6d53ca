#pragma once
// Numbers to and from bytes in a stated order, whatever the host's own, without unaligned access.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Zub {

template <class U>
using ByteBits = std::conditional_t<
    sizeof(U) == 8, std::uint64_t,
    std::conditional_t<sizeof(U) == 4, std::uint32_t, std::conditional_t<sizeof(U) == 2, std::uint16_t, std::uint8_t>>>;

/// The value's bytes, least significant first.
template <class U>
void StoreLittle(std::uint8_t* out, U v) {
    const auto bits = std::bit_cast<ByteBits<U>>(v);
    for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

/// The value's bytes, most significant first.
template <class U>
void StoreBig(std::uint8_t* out, U v) {
    const auto bits = std::bit_cast<ByteBits<U>>(v);
    for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * (sizeof(U) - 1 - i)));
}

/// A value from its bytes, least significant first.
template <class U>
U LoadLittle(const std::uint8_t* in) {
    ByteBits<U> bits = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) bits = static_cast<ByteBits<U>>(bits | (ByteBits<U>{in[i]} << (8 * i)));
    return std::bit_cast<U>(bits);
}

}  // namespace Zub
