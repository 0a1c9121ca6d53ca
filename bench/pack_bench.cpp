// Pack files: listing does not read the data, and packing streams it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench.h"
#include "resources/upak.h"

namespace fs = std::filesystem;

namespace {

/// Files of the given size whose bytes are holes: making them costs nothing, reading them costs no disk.
void SparseFiles(const fs::path& dir, int count, std::uintmax_t size) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        // Opening the stream creates the empty file that resize_file needs to find; the resize
        // then extends it without writing data.
        std::ofstream(dir / ("f" + std::to_string(i) + ".bytes")).close();
        fs::resize_file(dir / ("f" + std::to_string(i) + ".bytes"), size);
    }
}

std::vector<bench::Result> Listing() {
    fs::path root = fs::temp_directory_path() / "vantor-bench-packs";
    // Leftovers of an interrupted run must go, because the pack is later found as the first entry
    // of its output directory.
    fs::remove_all(root);
    auto pack = [&](const char* name, std::uintmax_t each) {
        SparseFiles(root / name, 10000, each);
        vantor::PakBuildOptions o;
        o.key = "7305918264cfaebd";
        o.defaultVersion = 1;
        fs::create_directories(root / (std::string(name) + "-out"));
        vantor::UPak::CreatePakFromDirectory(root / name, root / (std::string(name) + "-out"), o, false, ".tup");
        for (auto& f : fs::directory_iterator(root / (std::string(name) + "-out"))) return f.path();
        return fs::path();
    };
    // Both packs hold 10,000 records and differ only in record size: 10,000 × 214,748 is
    // 2,147,480,000 bytes, just under 2 GiB. A listing that read the data would show as a gap
    // between the two times.
    fs::path small = pack("small", 1024), large = pack("large", 214748);  // 10 MiB and 2 GiB of data
    auto list = [](const fs::path& p) {
        return bench::TimePerCall(
                   [&](long k) {
                       for (long i = 0; i < k; ++i) (void)vantor::UPak::CreateFromFile(p);
                   },
                   3) *
               1000;
    };
    ::sync();  // what was just written is on disk before either is listed
    double tSmall = list(small), tLarge = list(large);
    fs::remove_all(root);
    return {{"listing 10,000 records holding 2 GiB, against 10 MiB", tLarge, tSmall, 1.5, "ms"},
            {"listing 10,000 records holding 2 GiB", tLarge, 0, 50, "ms", true}};
}

std::vector<bench::Result> Packing() {
    fs::path root = fs::temp_directory_path() / "vantor-bench-packing";
    fs::remove_all(root);
    // Integer division gives 10,737,418 bytes a file, so the fifty together fall 12 bytes short of
    // 512 MiB.
    SparseFiles(root / "src", 50, (512ull << 20) / 50);
    // The tool is looked up beside the running executable, so the current directory does not
    // matter.
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    fs::create_directories(root / "out");
    // Packing runs as a child process, so the memory reported is the tool's and not this
    // benchmark's.
    auto tool = bench::RunChild({(bin / "vantor-tool").string(), "pak", "create", (root / "src").string(), "--out",
                                 (root / "out").string(), "--key", "7305918264cfaebd", "--version", "1"});
    // The shell expands the wildcard and redirects the output; cat.out lies outside src, so the
    // wildcard does not match it.
    std::string cat = "cat " + (root / "src").string() + "/* > " + (root / "cat.out").string();
    auto plain = bench::RunChild({"sh", "-c", cat});
    fs::remove_all(root);
    return {{"packing 512 MiB, against cat of the same files", tool.seconds * 1000, plain.seconds * 1000, 2, "ms"},
            {"packing 512 MiB: memory", tool.maxRssMiB, 0, 64, "MiB", true}};
}

bench::Registrar reg1("packs", Listing);
bench::Registrar reg2("packs", Packing);

}  // namespace
