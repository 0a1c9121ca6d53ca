#pragma once
// Runs an engine callback so that an error in it is logged with its place and the frame goes on.
#include <exception>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

template <class F>
bool Guarded(Engine& e, std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& ex) {
        e.ReportUncaught(std::string(where), ex.what());
    } catch (...) {
        e.ReportUncaught(std::string(where), "unknown error");
    }
    return false;
}

}  // namespace engine
