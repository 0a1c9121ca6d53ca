// The real player on a released copy of the sample, as a phone starts it: extraction on first start, a hot update
// from a loopback server, the new script running; and the player killed (SIGKILL) across extraction and update, then
// started again, in pack mode and in loose-file mode.
#include <gtest/gtest.h>
#include "sample_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../resources/loopback_server.h"
#include "../resources/temp_folder.h"
#include "common/md5.h"

namespace vantor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path BinDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// Printable filler, different at each offset, so a text asset of any size can be made.
std::string Filler(std::size_t n, char salt) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251 + salt) % 26);
    return s;
}

/// A started player; killed or waited for.
class Player {
  public:
    Player(const std::vector<std::string>& args, const fs::path& out) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Player() {
        if (pid_ > 0) {
            Kill();
        }
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait(60s);
    }
    /// The exit status, or -1 when it was killed or did not end in time.
    int Wait(std::chrono::seconds deadline) {
        auto end = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (pid_ > 0) {
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = 0;
                return -1;
            }
            std::this_thread::sleep_for(2ms);
        }
        return -1;
    }

  private:
    pid_t pid_ = 0;
};

enum class Mode { Packs, Loose };

/// A released copy of the sample whose update files a loopback server serves, slowly when asked.
class PlayerUpdate : public ::testing::TestWithParam<Mode> {
  protected:
    void SetUp() override {
        app = tmp.path() / "app";
        data = tmp.path() / "data";
        site = tmp.path() / "site";
        fs::create_directories(site);
        server.http.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            auto file = site / req.matches[1].str();
            if (req.matches[1].str().find("..") != std::string::npos || !fs::is_regular_file(file)) {
                res.status = 404;
                return;
            }
            auto body = std::make_shared<std::string>(ReadFile(file));
            auto pause = std::chrono::milliseconds(trickleMs.load());
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body, pause](std::size_t off, std::size_t len, httplib::DataSink& sink) {
                                         // A trickle: small pieces with a pause between them.
                                         std::size_t n = std::min<std::size_t>(len, pause.count() ? 16384 : len);
                                         if (pause.count()) std::this_thread::sleep_for(pause);
                                         return sink.write(body->data() + off, n);
                                     });
        });
        server.Start();

        CopySample(app);
        fs::remove_all(app / "StreamingAssets");
        // The entry as a phone build has it: no editor folders, updates on, scripts from bundles.
        Write(app / "Scenes/Start.json", R"({ "objects": [ { "name": "GameManager", "components": [
            { "type": "Main", "m_bEditorMode": false, "m_bDebugMode": false, "m_bUpdateMode": true,
              "m_bLuaBundleMode": true } ] } ] })");
        auto conf = nlohmann::json::parse(ReadFile(app / "app.json"));
        if (GetParam() == Mode::Loose) conf["settings"]["EnablePakFile"] = false;
        // The configuration comes from gameconf.json, which names the loopback server.
        conf["sdk"].erase("isUseLocalConf");
        conf["sdk"].erase("versionUrl");
        Write(app / "app.json", conf.dump(2));
        Write(app / "gameconf.json", nlohmann::json{{"versionUrl", server.Url("/version.json")}}.dump());
        Script("base");
        // Enough bytes that the extraction and the download last long enough to be cut.
        for (int i = 0; i < 8; ++i)
            Write(app / ("Assets/UI/Big/Blob" + std::to_string(i) + ".txt"), Filler(1 << 20, static_cast<char>(i)));
        ASSERT_EQ(Tool("--version 1.0.0"), 0) << ReadFile(tmp.path() / "tool.err");
        ASSERT_EQ(Tool("--version 1.0.0 --out '" + site.string() + "'"), 0) << ReadFile(tmp.path() / "tool.err");
    }

    /// Scripts that print `marker` at their start and quit once handed over.
    void Script(const std::string& marker) {
        Write(app / "Vantor/Lua/Main.lua", "function Main() print('Main: " + marker + "') end\n");
        Write(app / "Vantor/Lua/Logic/Game.lua", R"(Game = {}
function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.OnInitOK() print("Game.OnInitOK") Engine.Quit(0) end
)");
    }
    /// The next version served: a new script and one asset changed again, so that each update carries a large file
    /// in both modes (a loose-file update carries only what changed since the version before it).
    void PublishUpdate(const std::string& version) {
        Script(version);
        Write(app / "Assets/UI/Big/Blob0.txt", Filler(1 << 20, version.back()));
        ASSERT_EQ(Tool("--version " + version + " --out '" + site.string() + "'"), 0)
            << ReadFile(tmp.path() / "tool.err");
    }
    int Tool(const std::string& args) {
        std::string mode = GetParam() == Mode::Loose ? " --loose" : "";
        std::string cmd = "'" + (BinDir() / "vantor-tool").string() + "' release '" + app.string() + "' " + args +
                          mode + " 2>'" + (tmp.path() / "tool.err").string() + "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path Out(int run) const { return tmp.path() / ("player" + std::to_string(run) + ".out"); }
    std::unique_ptr<Player> Start(int run) {
        return std::make_unique<Player>(
            std::vector<std::string>{(BinDir() / "vantor").string(), app.string(), "--data", data.string(),
                                     "--platform", "android", "--headless", "--fixed-step", "--frames", "100000000"},
            Out(run));
    }
    /// Starts the player and waits for it to end by itself.
    std::string Play(int run) {
        auto p = Start(run);
        int status = p->Wait(60s);
        auto text = ReadFile(Out(run));
        EXPECT_EQ(status, 0) << text;
        return text;
    }

    fs::path Res() const { return data / "mirt"; }
    /// The files that `version`'s list says the resource directory holds once it is on that version; in pack
    /// mode the packaged pack is not listed for download, only the update packs are.
    std::vector<std::pair<std::string, std::string>> Expected(const std::string& version) const {
        bool loose = GetParam() == Mode::Loose;
        auto list = nlohmann::json::parse(ReadFile(site / version / (loose ? "fileversion.json" : "pakversion.json")));
        std::vector<std::pair<std::string, std::string>> files;
        for (auto& r : list["files"])
            if (loose || r["version"] != "1.0.0")
                files.emplace_back(r["file"].get<std::string>().substr(1), r["md5"].get<std::string>());
        return files;
    }
    void ExpectFiles(const std::string& version) {
        for (auto& [file, digest] : Expected(version)) EXPECT_EQ(md5file((Res() / file).string()), digest) << file;
    }
    /// "version" is never ahead of the files: once it names the served version, that version's files are whole.
    void ExpectVersionNotAheadOfFiles(const std::string& served) {
        if (ReadFile(Res() / "version") == served) ExpectFiles(served);
    }
    /// The end state of a good start on `version`: the script of that version ran, every listed file is whole,
    /// nothing half-written is left.
    void ExpectConsistent(const std::string& text, const std::string& version, const std::string& marker) {
        EXPECT_NE(text.find("Main: " + marker), std::string::npos) << text;
        EXPECT_NE(text.find("Game.OnInitOK"), std::string::npos) << text;
        EXPECT_EQ(ReadFile(Res() / "version"), version);
        ExpectFiles(version);
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(Res(), ec))
            EXPECT_FALSE(e.path().string().ends_with(".download")) << e.path();
    }

    TempFolder tmp{"vantor_player_"};
    fs::path app, data, site;
    LoopbackServer server;
    std::atomic<int> trickleMs{0};
};

TEST_P(PlayerUpdate, FirstStartExtractsThenAHotUpdateRunsTheNewScript) {
    ExpectConsistent(Play(0), "1.0.0", "base");
    PublishUpdate("1.0.1");
    ExpectConsistent(Play(1), "1.0.1", "1.0.1");
    // A warm start with nothing new: the same files, the same script.
    ExpectConsistent(Play(2), "1.0.1", "1.0.1");
}

// Each moment is reached by watching the resource directory; the kill lands there or a little later.
TEST_P(PlayerUpdate, KilledAcrossExtractionAndUpdateTheNextStartEndsConsistent) {
    struct Moment {
        const char* name;
        bool update;  // during the update, else during the first start's extraction
        std::function<bool()> reached;
    };
    auto any = [this](auto pred) {
        std::error_code ec;
        if (!fs::is_directory(Res(), ec)) return false;
        for (auto& e : fs::recursive_directory_iterator(Res(), ec))
            if (pred(e.path())) return true;
        return false;
    };
    std::vector<Moment> moments = {
        {"as the resource directory appears", false, [&] { return fs::exists(Res()); }},
        {"after the first extracted file", false,
         [&] { return any([](const fs::path& p) { return fs::is_regular_file(p) && fs::file_size(p) > 0; }); }},
        {"as a download begins", true,
         [&] { return any([](const fs::path& p) { return p.string().ends_with(".download"); }); }},
        {"midway through a download", true,
         [&] {
             return any([](const fs::path& p) {
                 std::error_code ec;
                 return p.string().ends_with(".download") && fs::file_size(p, ec) > (1 << 19);
             });
         }},
    };
    std::string served = "1.0.0";
    int run = 0, minor = 0;
    for (auto& m : moments) {
        SCOPED_TRACE(m.name);
        if (m.update) {
            if (!fs::exists(Res() / "version")) ExpectConsistent(Play(run++), served, "base");
            served = "1.0." + std::to_string(++minor);
            PublishUpdate(served);
            trickleMs = 5;
        } else {
            fs::remove_all(data);
        }
        {
            auto p = Start(run++);
            auto until = std::chrono::steady_clock::now() + 30s;
            // Once seen, a moment counts: the files it was seen by may be gone by a second look.
            bool reached = false;
            while (!(reached = m.reached()) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            EXPECT_TRUE(reached) << ReadFile(Out(run - 1));
            p->Kill();
        }
        ExpectVersionNotAheadOfFiles(served);
        trickleMs = 0;
        ExpectConsistent(Play(run++), served, m.update ? served : "base");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerUpdate, ::testing::Values(Mode::Packs, Mode::Loose),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                             return p.param == Mode::Packs ? "Packs" : "Loose";
                         });

}  // namespace
}  // namespace vantor::test
