#pragma once
#include <stdexcept>
#include <string>

namespace vantor {

/// A pack that cannot be read or written; the message names the file.
class PakError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vantor
