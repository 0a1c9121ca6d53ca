// The start-up flow end to end: packaged resources extracted, the version server asked, updates fetched through
// the thread manager and checked, then the hand-over; with faults of the network and of the files on the way.
#include "startup_fixture.h"

#include "engine/assets/app_assets.h"
#include "engine/input/pointer_events.h"
#include "engine/platform/open_url.h"
#include "host/java_activity.h"
#include "host/ui_extract_bundle_res.h"
#include "resources/upak_manager.h"
#include "ui/widgets/click_event_listener.h"

namespace vantor::test {
namespace {

// Faults for the first request of the update file. None and Chunked deliver the right bytes at
// once, while Stall, Cut, Status500 and WrongBody spoil that attempt and need a second one.
enum class Fault { None, Stall, Cut, Status500, WrongBody, Chunked };

/// The version server and the host of the update files.
class UpdateServer {
  public:
    // Tests set these plain strings before the engine starts, because the request handlers read
    // them on the server's threads.
    std::string current = "1.0.1", force = "1.0.0", downloadUrl;
    std::vector<std::string> replyFaults;  // served before a good reply: "500" or a body
    std::vector<std::string> listFaults;   // served before the good list
    Fault fileFault = Fault::None;         // the first attempt of the update file
    std::string npak;                      // the update pack's bytes
    // Atomic, so the test thread can read the counts without taking the mutex.
    std::atomic<int> versionHits{0}, listHits{0}, fileHits{0};
    std::string lastQuery;
    std::mutex mutex;

    // Builds the list from the current fields on each request, so the digest and length follow
    // npak. The leading slash in "/2.npak" joins onto "/upd/1.0.1" to give the route registered in
    // Serve.
    std::string List() const {
        nlohmann::json f = {{"file", "/2.npak"},
                            {"version", current},
                            {"md5", md5(npak)},
                            {"length", static_cast<std::int64_t>(npak.size())}};
        // The length 5 is the size of a version text such as "1.0.1", so a test that sets a longer
        // or shorter version must change it too. Serve registers no route for this entry.
        nlohmann::json v = {{"file", "/version"}, {"version", current}, {"md5", md5(current)}, {"length", 5}};
        return nlohmann::json{{"files", {f, v}}}.dump();
    }

    // Registers the routes; it must run after npak is filled and before requests arrive. The
    // handlers capture this object by pointer, so it must stay in place for as long as requests
    // can come in.
    void Serve(LoopbackServer& s) {
        s.http.Get("/version", [this](const httplib::Request& req, httplib::Response& res) {
            // httplib runs handlers on its own threads; the lock keeps the fault queue and
            // lastQuery consistent when requests overlap.
            std::lock_guard lock(mutex);
            ++versionHits;
            lastQuery = req.target;
            // Each request uses up one fault, so n queued faults spoil exactly the first n version
            // requests and the next gets the good reply.
            if (!replyFaults.empty()) {
                auto f = replyFaults.front();
                replyFaults.erase(replyFaults.begin());
                // Only the text "500" changes the status. Any other fault goes out with a success
                // status, so the client has to reject it by its body.
                if (f == "500") res.status = 500;
                res.set_content(f, "text/html");
                return;
            }
            res.set_content(nlohmann::json{{"CurrentVersion", current},
                                           {"LastForceVersion", force},
                                           {"UpdateUrl", updateUrl},
                                           {"DownloadUrl", downloadUrl},
                                           {"DownloadTip", "Get the new version"},
                                           {"Verify", false}}
                                .dump(),
                            "application/json");
        });
        // The path is fixed when Serve runs. Changing current afterwards alters the replies but
        // not this route, which stays at /upd/1.0.1/.
        s.http.Get("/upd/" + current + "/pakversion.json", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++listHits;
            if (!listFaults.empty()) {
                res.set_content(listFaults.front(), "application/json");
                listFaults.erase(listFaults.begin());
                return;
            }
            res.set_content(List(), "application/json");
        });
        s.http.Get("/upd/" + current + "/2.npak", [this, &s](const httplib::Request&, httplib::Response& res) {
            int hit = ++fileHits;
            // Just the first hit is spoiled, so a client that tries again gets the whole file and
            // the hit count tells whether it had to.
            Fault f = hit == 1 ? fileFault : Fault::None;
            std::string body = npak;
            switch (f) {
                case Fault::Status500:
                    res.status = 500;
                    res.set_content("oops", "text/plain");
                    return;
                case Fault::WrongBody:
                    // Reversing keeps the length equal to the listed one, so only the digest can
                    // show that the body is wrong.
                    std::reverse(body.begin(), body.end());
                    res.set_content(body, "application/octet-stream");
                    return;
                case Fault::Chunked:
                    // A chunked reply carries no total length, so the client can't learn the size
                    // from the headers. The offset counts the bytes already sent: a body of 2500
                    // would go out as 1000, 1000 and 500, then done.
                    res.set_chunked_content_provider(
                        "application/octet-stream", [body](std::size_t off, httplib::DataSink& sink) {
                            if (off >= body.size()) {
                                sink.done();
                                return true;
                            }
                            return sink.write(body.data() + off, std::min<std::size_t>(1000, body.size() - off));
                        });
                    return;
                case Fault::Stall:
                case Fault::Cut:
                    // The header promises the whole body but only half is written, and returning
                    // false drops the connection. Stall first waits in Hold with the connection
                    // open, so the client has to give up by its own time limit, which the fixture
                    // sets to 400 ms; Cut ends at once.
                    res.set_content_provider(body.size(), "application/octet-stream",
                                             [body, f, &s](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                 sink.write(body.data(), body.size() / 2);
                                                 if (f == Fault::Stall) s.Hold();
                                                 return false;
                                             });
                    return;
                case Fault::None:
                    res.set_content(body, "application/octet-stream");
                    return;
            }
        });
    }
    std::string updateUrl;
};

class FlowTest : public StartupTest {
  protected:
    // The order matters: the pack is written and read into npak before Serve and Start, and
    // updateUrl is filled before a test starts an engine that could ask for it. Tests call Package
    // only after this.
    void SetUp() override {
        // The update pack brings a new script over the base pack's.
        WritePack(Data().parent_path() / "upd" / "2.npak", {{"lua/main.bytes", "print('new')" + Payload(20000)}}, 2);
        // Data() is a folder directly under the private temporary root, so its parent is that
        // root. The pack is thus kept outside both the application and the data folder, and
        // reaches the latter only by download.
        update.npak = ReadFile(Data().parent_path() / "upd" / "2.npak");
        update.Serve(server);
        server.Start();
        update.updateUrl = server.Url("/upd/");
    }
    UpdateServer update;
};

// The name becomes the test's suffix, so it must be unique and hold only letters and digits. The
// platform also decides where Package puts the files: Raw on IOS, StreamingAssets elsewhere.
struct FaultCase {
    const char* name;
    Fault fault;
    engine::Platform platform;
};

class FlowFaultTest : public FlowTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs one first start per case; whatever the fault, the files in place at the end must be the
// same.
TEST_P(FlowFaultTest, FirstStartExtractsUpdatesAndHandsOver) {
    auto param = GetParam();
    Package(param.platform);
    update.fileFault = param.fault;
    StartEngine(param.platform);
    ASSERT_TRUE(RunFlow()) << "the flow did not reach the hand-over";
    EXPECT_FALSE(Game()->FlowFailed());
    EXPECT_EQ(ResFile("1.tup"), ReadFile(Packaged(param.platform) / "1.tup"));
    EXPECT_TRUE(ResExists("files.txt"));
    EXPECT_EQ(ResFile("gameconf.json"), ReadFile(Packaged(param.platform) / "gameconf.json"));
    EXPECT_EQ(ResFile("2.npak"), update.npak);
    // The download goes to a ".download" name first, and none may remain once the pack is in
    // place.
    EXPECT_FALSE(ResExists("2.npak.download"));
    EXPECT_EQ(ResFile("version"), "1.0.1");
    // The conditional binds looser than the ors, so this reads as (None or Chunked) ? 1 : 2. For
    // Cut that means one broken attempt and one good one.
    EXPECT_EQ(update.fileHits.load(), param.fault == Fault::None || param.fault == Fault::Chunked ? 1 : 2);
    // The query names Android in all cases, the IOS and Desktop ones included. The value after r=
    // is left open.
    EXPECT_NE(update.lastQuery.find("&version=1.0.0&platform=Android&r="), std::string::npos) << update.lastQuery;
    auto script = UPakManager::Instance().LoadFile("lua/main.bytes");
    ASSERT_TRUE(script);
    // Both packs hold lua/main.bytes, so this proves that the update wins over the base pack. The
    // 12 is the length of "print('new')"; the payload follows it.
    EXPECT_EQ(std::string(script->begin(), script->begin() + 12), "print('new')");
    // The path is listed once even when the file took two attempts.
    EXPECT_EQ(Game()->downloadFiles, std::vector<std::string>{(ResDir() / "2.npak.download").string()});
}

INSTANTIATE_TEST_SUITE_P(Faults, FlowFaultTest,
                         ::testing::Values(FaultCase{"Android", Fault::None, engine::Platform::Android},
                                           FaultCase{"Ios", Fault::None, engine::Platform::IOS},
                                           FaultCase{"Desktop", Fault::None, engine::Platform::Desktop},
                                           FaultCase{"Stall", Fault::Stall, engine::Platform::Android},
                                           FaultCase{"Cut", Fault::Cut, engine::Platform::Android},
                                           FaultCase{"Status500", Fault::Status500, engine::Platform::Android},
                                           FaultCase{"WrongBody", Fault::WrongBody, engine::Platform::Android},
                                           FaultCase{"Chunked", Fault::Chunked, engine::Platform::Android}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(FlowTest, MalformedRepliesAndListsAreRetried) {
    Package();
    // Three ways to fail: an error status, a page that isn't JSON, and valid JSON that lacks the
    // other fields.
    update.replyFaults = {"500", "<html>please log in</html>", R"({"CurrentVersion":"1.0.1"})"};
    // The second list is well formed but its name climbs out of the resource folder. From
    // data/mirt, "/../escaped" would land in data/escaped, the path checked below.
    update.listFaults = {"<html>please log in</html>",
                         R"({"files":[{"file":"/../escaped","version":"1.0.1","md5":"00","length":1}]})"};
    StartEngine();
    ASSERT_TRUE(RunFlow());
    EXPECT_GE(update.versionHits.load(), 6);  // three faults, then a good reply before each of three list requests
    // Two bad lists and then the good one.
    EXPECT_EQ(update.listHits.load(), 3);
    EXPECT_FALSE(std::filesystem::exists(Data() / "escaped"));
    EXPECT_EQ(ResFile("version"), "1.0.1");
}

TEST_F(FlowTest, AKilledOrFailedExtractionIsNotReady) {
    // A start killed after the first pack: the pack is there, the file list is not. "version", listed before the
    // file that fails, waits for every other file and so is not put in place either.
    Package(engine::Platform::Android, {"version|00|1", "missing.bytes|00|1"});
    // The packaged version file exists, so its absence from the resource folder later comes from
    // the failed extraction and not from a missing source. Only missing.bytes has no source.
    WriteFile(Packaged() / "version", "1.0.0");
    WriteFile(ResDir() / "1.tup", "a pack cut short");
    StartEngine();
    // Waits for the failure flag because the hand-over count stays 0 here.
    ASSERT_TRUE(RunUntil([&] { return Game()->FlowFailed(); }));
    EXPECT_FALSE(ResExists("files.txt")) << "a failed extraction must not count as ready";
    EXPECT_FALSE(ResExists("version")) << "the version must not be ahead of the files";
    EXPECT_EQ(update.versionHits.load(), 0);
    EXPECT_EQ(Game()->ResourcesInitedCount(), 0);
    // StartEngine builds the new engine before it assigns engine_, so without this reset two
    // engines would exist at once. The folders stay, which is what makes the next start a second
    // one.
    engine_->Shutdown();
    engine_.reset();

    // The next start, with the packaged file readable, extracts again and goes on.
    WriteFile(Packaged() / "missing.bytes", "x");
    StartEngine();
    ASSERT_TRUE(RunFlow());
    // The pack cut short must have been overwritten, not kept because a file of that name was
    // there.
    EXPECT_EQ(ResFile("1.tup"), ReadFile(Packaged() / "1.tup"));
    EXPECT_EQ(ResFile("missing.bytes"), "x");
    EXPECT_TRUE(ResExists("files.txt"));
}

TEST_F(FlowTest, ASecondStartDoesNotExtractAndAnUpToDateVersionFetchesNoList) {
    Package();
    // Equal to the device's appVersion of 1.0.0, so there is nothing to update.
    update.current = "1.0.0";
    StartEngine();
    ASSERT_TRUE(RunFlow());
    engine_->Shutdown();
    engine_.reset();
    std::filesystem::remove(Packaged() / "1.tup");  // a second extraction would fail now
    StartEngine();
    ASSERT_TRUE(RunFlow());
    EXPECT_FALSE(Game()->FlowFailed());
    EXPECT_EQ(update.listHits.load(), 0);
    // One version request per start: a start that skips the extraction still asks the server.
    EXPECT_EQ(update.versionHits.load(), 2);
}

TEST_F(FlowTest, APackageWithoutAGameConfigurationStillStarts) {
    Package();
    std::filesystem::remove(Packaged() / "gameconf.json");
    StartEngine();
    // Must follow StartEngine, which sets UpdateMode to true, and come before RunFlow steps the
    // frames. The version server's address is in the removed gameconf.json.
    AppConst::UpdateMode = false;  // nothing asks for the version server
    ASSERT_TRUE(RunFlow());
    EXPECT_FALSE(Game()->FlowFailed());
    EXPECT_TRUE(ResExists("files.txt"));
    EXPECT_FALSE(ResExists("gameconf.json"));
}

TEST_F(FlowTest, ForcedUpdateStopsTheFlowWithTheDialog) {
    Package();
    update.current = "1.2.0";
    // The application is 1.0.0, below 1.1.0, so the update is forced. With the default force of
    // 1.0.0 the two are equal and the flow updates as usual.
    update.force = "1.1.0";
    update.downloadUrl = "https://example.invalid/app.apk";
    // StartEngine reads this flag when it writes the panel's template, so it has to be set first.
    panel = true;
    StartEngine();
    ASSERT_TRUE(RunUntil([&] { return Game()->ForceUpdateStopped(); }));
    // Two more seconds of frame time, to show that the flow stays stopped and doesn't go on behind
    // the dialog.
    for (int i = 0; i < 60; ++i) engine_->Frame(1.0 / 30.0);
    EXPECT_EQ(Game()->ResourcesInitedCount(), 0);
    EXPECT_EQ(update.listHits.load(), 0);
    auto* p = Game()->extractComp.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->DialogShown());
    EXPECT_EQ(p->DialogContent(), "Get the new version");
    EXPECT_EQ(p->CurrentVersion(), "");
    // OK opens the new application's address in the platform's browser.
    std::vector<std::string> opened;
    // Replaces the handler so that the address is recorded and no browser opens.
    engine_->Get<engine::UrlHandler>().open = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    p->OnClickDialogOK();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/app.apk"});
}

TEST_F(FlowTest, VerifyModeSkipsTheVersionCheck) {
    struct Case {
        std::string time;
        bool verify;
    };
    auto future = std::to_string(Util::GetTime() + 3600000);
    auto past = std::to_string(Util::GetTime() - 1000);
    Package();
    update.current = "1.0.0";
    // The verify case comes first on purpose of order: VerifyMode is static and StartEngine leaves
    // it alone, so the later cases also show that a start clears it. "soon" is not a number and
    // must count as no verify time.
    for (auto& c : {Case{future, true}, Case{past, false}, Case{"soon", false}}) {
        // The server and its counts live through all three starts, so each case compares with the
        // count before it.
        int before = update.versionHits.load();
        StartEngine(engine::Platform::Android, {{"verify_mode_time", c.time}});
        ASSERT_TRUE(RunFlow()) << c.time;
        EXPECT_EQ(AppConst::VerifyMode, c.verify) << c.time;
        EXPECT_EQ(update.versionHits.load() > before, !c.verify) << c.time;
        EXPECT_EQ(engine_->logger().Enabled(), !c.verify) << c.time;
        engine_->Shutdown();
        engine_.reset();
    }
}

TEST_F(FlowTest, ThePanelFollowsTheFlowAndRepairExtractsAgain) {
    Package();
    panel = true;
    StartEngine();
    ASSERT_TRUE(RunFlow());
    auto* p = Game()->extractComp.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetProgress(), 100);
    EXPECT_EQ(p->Tip(), "Please wait while the resource is initialized...");
    EXPECT_EQ(p->CurrentVersion(), "1.0.0");
    EXPECT_EQ(p->LatestVersion(), "1.0.1");
    EXPECT_EQ(engine_->Get<JavaActivity>().HideSplashCount(), 1);

    // Repair: the directory goes and is extracted again, while the old flow is over.
    WriteFile(ResDir() / "stray", "x");
    engine::PointerEventData click;
    ClickEventListener::Get(p->m_btnFix.Get())->OnPointerClick(click);  // the repair button's own listener
    // The count goes on from the first hand-over, so the repair is done at 2. RunFlow would return
    // after one frame, as the count is already above 0.
    ASSERT_TRUE(RunUntil([&] { return Game()->ResourcesInitedCount() == 2; }));
    // The file list doesn't name stray, so it can only vanish if the whole directory was removed.
    EXPECT_FALSE(ResExists("stray"));
    EXPECT_TRUE(ResExists("files.txt"));

    Game()->InitFinished();
    EXPECT_EQ(Game()->extractComp.Get(), nullptr);
    // The panel's node carries this name in the scene, not the "Panel" of its template.
    EXPECT_EQ(engine_->scene().Find("ExtractBundleResPanel"), nullptr);
    Game()->InitFinished();  // without a panel: nothing
}

TEST_F(FlowTest, APanelMadeLateLeavesTheSplashToTheStart) {
    // No template at the start: the splash goes then. One set later makes the panel during the extraction, or at a
    // retried version check once the resources are in place; its launch picture must not hide the splash again.
    Package();
    panel = true;
    for (bool extracted : {false, true}) {
        // With the resources in place nothing is extracted, so the failed first reply forces the
        // retry during which the panel is made.
        if (extracted) update.replyFaults = {"500"};
        StartEngine();
        // The flag was needed only to have StartEngine write the template file. Clearing the path
        // before the first frame makes the manager start without a panel.
        engine_->Get<StartupPanelSetting>().path.clear();
        engine_->Frame(1.0 / 30.0);
        ASSERT_EQ(Game()->extractComp.Get(), nullptr);
        Game()->extractResPrefab = std::dynamic_pointer_cast<engine::Template>(
            engine_->Get<engine::AppAssets>().Load("UI/ExtractPanel.json", engine::Template::StaticClass()));
        ASSERT_TRUE(RunFlow()) << extracted;
        auto* p = Game()->extractComp.Get();
        ASSERT_NE(p, nullptr) << "the flow makes the panel once a template is set; " << extracted;
        // The predicate is never true, so this steps frames for the full 500 ms and its false
        // result is ignored.
        RunUntil([] { return false; }, std::chrono::milliseconds(500));  // the panel's launch picture is handled
        EXPECT_EQ(p->Tip(), "Please wait while the resource is initialized...") << extracted;
        // The count belongs to the engine, which is new in each round, so 1 is expected both
        // times.
        EXPECT_EQ(engine_->Get<JavaActivity>().HideSplashCount(), 1) << extracted;
        engine_->Shutdown();
        engine_.reset();
    }
}

}  // namespace
}  // namespace vantor::test
