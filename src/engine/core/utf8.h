#pragma once
// UTF-8 to code points. Broken sequences become U+FFFD so that a bad byte never hides the rest of a text.
#include <string>
#include <string_view>

namespace engine {

/// The code points of a UTF-8 text.
std::u32string DecodeUtf8(std::string_view s);
/// The UTF-8 form of code points.
std::string EncodeUtf8(std::u32string_view s);

}  // namespace engine
