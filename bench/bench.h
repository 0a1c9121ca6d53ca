#pragma once
// A small harness: a budget compares a figure with a floor measured in the same run.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Result {
    std::string name;
    double value;   // the figure
    double floor;   // what it is compared with
    double budget;  // the largest allowed value / floor; with absolute, value - floor; with ceiling, value itself
    std::string unit;
    bool absolute = false;
    bool ceiling = false;  // a limit of its own, such as a frame's length; the floor is shown beside it
};

/// Seconds per call of fn, the best of several rounds of `iterations` calls.
double TimePerCall(const std::function<void(long)>& loop, long iterations, int rounds = 5);

/// What running a program to its end cost: wall time and peak resident memory. Its output is discarded.
struct ChildRun {
    double seconds;
    double maxRssMiB;
};
ChildRun RunChild(std::vector<std::string> args);

/// How many times operator new was called, on any thread, while fn ran.
long AllocationsDuring(const std::function<void()>& fn);

/// The update bench's child process: one start of the application at `app` (see update_bench.cpp).
int PlayUpdateChild(const char* app, const char* data, const char* settings, const char* report);

using Bench = std::function<std::vector<Result>()>;
void Add(const char* group, Bench b);
int RunAll(const std::string& filter);

struct Registrar {
    Registrar(const char* group, Bench b) { Add(group, std::move(b)); }
};

}  // namespace bench
