#pragma once
// A file replaced whole or not at all: written beside its target under a temporary name, renamed over it on Commit.
// A writer that fails or is dropped before Commit leaves the old file as it was.
#include <filesystem>
#include <fstream>

namespace vantor {

class AtomicFile {
  public:
    /// Creates the temporary file; throws std::runtime_error when it cannot.
    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    /// Removes the temporary file unless it was committed.
    ~AtomicFile();

    /// The stream to write the new contents to.
    std::ofstream& Stream() { return out_; }
    /// Flushes, closes and renames over the target; throws std::runtime_error on a write or rename failure.
    void Commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace vantor
