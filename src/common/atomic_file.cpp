/*
 * New contents go to a temporary sibling of the target, and the rename in Commit puts them in
 * place; until then the destructor deletes the temporary.
 */
#include "common/atomic_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vantor {

namespace {
std::atomic<unsigned> g_counter{0};
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    temp_ = target_;
    // Process id and counter keep the names of simultaneous writers apart; staying in the target's
    // folder lets the rename replace it in one step.
    temp_ += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(g_counter.fetch_add(1));
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error(temp_.string() + ": cannot create: " + std::strerror(errno));
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    out_.close();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

void AtomicFile::Commit() {
    out_.flush();
    bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok || out_.fail()) throw std::runtime_error(target_.string() + ": write failed");
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    if (ec) throw std::runtime_error(target_.string() + ": cannot replace: " + ec.message());
    // Set last, so that a throw above leaves the destructor to clean up.
    committed_ = true;
}

}  // namespace vantor
