#pragma once
// MD5 digests as lower-case hexadecimal text: the checksums of the version lists and the file list.
#include <filesystem>
#include <string>
#include <string_view>

namespace vantor {

/// MD5 of the bytes of a text.
std::string md5(std::string_view text);
/// MD5 of a file's bytes, read in pieces. Throws std::runtime_error("md5file() fail, error:" + reason).
std::string md5file(const std::filesystem::path& path);

}  // namespace vantor
