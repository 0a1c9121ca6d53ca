#pragma once
// Byte order of numbers. Nothing calls these and the scripts cannot reach them; they are kept for host code.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vantor::Converter {

template <class T>
T swapByteOrder(T value) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    std::reverse(b, b + sizeof(T));
    std::memcpy(&value, b, sizeof(T));
    return value;
}
/// The value as big-endian bytes read on this machine.
template <class T>
T GetBigEndian(T value) {
    return std::endian::native == std::endian::little ? swapByteOrder(value) : value;
}
template <class T>
T GetLittleEndian(T value) {
    return std::endian::native == std::endian::big ? swapByteOrder(value) : value;
}

}  // namespace vantor::Converter
