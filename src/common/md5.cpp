/*
 * Computes MD5 digests with OpenSSL's EVP calls and writes them as hex text. Text and file input
 * take the same path: NewMd5 gives a started context, the caller feeds it bytes, and Finish closes
 * it. The context is owned by a unique_ptr, so it is freed on exceptions too.
 */
#include "common/md5.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace vantor {

namespace {

struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestFree>;

Digest NewMd5() {
    Digest ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 is unavailable");
    return ctx;
}

// Finalizes the context, which must not be fed again afterwards. Each byte gives two digits, high
// half first: 0xA7 becomes 'a' (10) and then '7', so MD5's 16 bytes make 32 characters.
std::string Finish(EVP_MD_CTX* ctx) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest.data(), &size) != 1) throw std::runtime_error("MD5 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

}  // namespace

std::string md5(std::string_view text) {
    auto ctx = NewMd5();
    EVP_DigestUpdate(ctx.get(), text.data(), text.size());
    return Finish(ctx.get());
}

std::string md5file(const std::filesystem::path& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(path.string() + ": " + std::strerror(errno));
        auto ctx = NewMd5();
        std::array<char, 64 * 1024> buffer{};
        // The last read usually comes up short and sets the fail bit, but gcount still tells how
        // many bytes arrived, so the tail is digested before the loop ends.
        while (in) {
            in.read(buffer.data(), buffer.size());
            if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad()) throw std::runtime_error(path.string() + ": read error");
        return Finish(ctx.get());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

}  // namespace vantor
