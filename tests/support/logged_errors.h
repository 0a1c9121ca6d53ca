#pragma once
// The errors a logger captured, one a line, for a test to search or to print beside a failed expectation.
#include <string>

#include "engine/core/log.h"

namespace vantor::test {

inline std::string LoggedErrors(const engine::Logger& logger) {
    std::string out;
    for (auto& [type, text] : logger.Captured())
        if (type == engine::LogType::Error || type == engine::LogType::Exception) out += text + "\n";
    return out;
}

}  // namespace vantor::test
