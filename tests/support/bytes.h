#pragma once
// The bytes of a text, for building files and packets in tests.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantor::test {

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace vantor::test
