/*
 * Holds the list of benches, runs the chosen ones and prints a row for each result, judged against
 * its floor or limit. Registrar objects in the bench sources fill the list during static
 * initialisation, before main looks at the arguments. RunAll then calls the matching benches in
 * the order they were added, and each bench measures with helpers such as TimePerCall and
 * RunChild. Started with "--update-child" and four more arguments, the same program plays one
 * child of the update bench instead.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "bench.h"

namespace bench {

namespace {
// The list is a local static because registrars in other source files call Add in an unspecified
// order; it is built by whichever call comes first. Group names are kept as bare pointers, so they
// must outlive the list, as string literals do.
std::vector<std::pair<const char*, Bench>>& All() {
    static std::vector<std::pair<const char*, Bench>> all;
    return all;
}
}  // namespace

void Add(const char* group, Bench b) {
    All().emplace_back(group, std::move(b));
}

// The loop runs inside `loop`, so a round pays for the std::function call once and not per
// iteration. Interference only adds time, which is why the smallest round is kept. `iterations` is
// a divisor and must be above zero.
double TimePerCall(const std::function<void(long)>& loop, long iterations, int rounds) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        loop(iterations);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / iterations;
        if (s < best) best = s;
    }
    return best;
}

ChildRun RunChild(std::vector<std::string> args) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The pointers refer to the strings in `args`, which must stay untouched until exec; the
        // closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(argv[0], argv.data());
        // Reached only when exec failed. _exit skips the exit handlers and stream flushing that
        // the child inherited from the bench.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child, where getrusage would mix in earlier children.
    // Linux gives ru_maxrss in KiB, hence the division by 1024.
    wait4(pid, &status, 0, &usage);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

int RunAll(const std::string& filter) {
    int missed = 0;
    std::printf("%-58s %14s %14s %10s %8s\n", "budget", "figure", "floor", "allowed", "");
    for (auto& [group, b] : All()) {
        // The filter matches any part of a group's name: "bind" selects "binding". An empty filter
        // runs everything.
        if (!filter.empty() && std::string(group).find(filter) == std::string::npos) continue;
        for (auto& r : b()) {
            // With value 12, floor 10 and budget 1.3, the ratio rule allows 13 and passes, the
            // absolute rule allows 11.3 and misses, and the ceiling rule allows 1.3 and misses. If
            // both flags are set, ceiling wins. Multiplying by the floor avoids dividing by a
            // floor of zero.
            bool ok = r.ceiling    ? r.value <= r.budget
                      : r.absolute ? (r.value - r.floor) <= r.budget
                                   : r.value <= r.floor * r.budget;
            if (!ok) ++missed;
            char allowed[32];
            if (r.ceiling)
                std::snprintf(allowed, sizeof allowed, "<=%.3g", r.budget);
            else if (r.absolute)
                std::snprintf(allowed, sizeof allowed, "+%.3g", r.budget);
            else
                std::snprintf(allowed, sizeof allowed, "x%.2f", r.budget);
            std::printf("%-58s %11.4g %-2s %11.4g %-2s %10s %8s\n", r.name.c_str(), r.value, r.unit.c_str(), r.floor,
                        r.unit.c_str(), allowed, ok ? "ok" : "MISSED");
        }
    }
    std::printf("%d budget%s missed\n", missed, missed == 1 ? "" : "s");
    return 0;
}

}  // namespace bench

int main(int argc, char** argv) {
    // Every line is written as it is printed: a bench that forks then holds no unwritten rows that a child could
    // write a second time, and a long run piped into a file or a pager shows each row when it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 6 && std::string(argv[1]) == "--update-child")
        return bench::PlayUpdateChild(argv[2], argv[3], argv[4], argv[5]);
    return bench::RunAll(argc > 1 ? argv[1] : "");
}
