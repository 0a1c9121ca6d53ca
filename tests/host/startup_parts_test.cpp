// The pieces of the start-up flow on their own: version numbers, the query, the panel's operations, the SDK bridge
// and the web loader's addresses.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "../resources/temp_folder.h"
#include "engine/assets/web_loader.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/input/pointer_events.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "host/game_manager.h"
#include "host/java_activity.h"
#include "host/register.h"
#include "host/sdk_callback.h"
#include "host/sdk_interface.h"
#include "host/thread_manager.h"
#include "host/ui_extract_bundle_res.h"
#include "script/machine.h"
#include "ui/widgets/click_event_listener.h"

namespace vantor {
namespace {

// ParseVersion wants exactly three numeric parts. A wrong count answers 0, while a non-numeric
// part among three throws, so a caller has two kinds of bad input to handle.
TEST(GameManagerParts, VersionsLengthsAndTheQueryStamp) {
    // The parts are packed by thousands: 1 * 1000000 + 2 * 1000 + 3 = 1002003.
    EXPECT_EQ(GameManager::ParseVersion("1.2.3"), 1002003);
    EXPECT_EQ(GameManager::ParseVersion("1.2"), 0);
    EXPECT_EQ(GameManager::ParseVersion("1.2.3.4"), 0);
    EXPECT_THROW(GameManager::ParseVersion("1.x.3"), std::invalid_argument);
    // Sizes are scaled by 1024 and printed with two decimals: 1536 / 1024 = 1.50KB, and 3 *
    // 1048576 bytes come out as 3.00MB.
    EXPECT_EQ(GameManager::GetFileLength(1536), "1.50KB");
    EXPECT_EQ(GameManager::GetFileLength(3 * 1048576), "3.00MB");

    engine::Device d;
    // These entries feed the query below: channel_id becomes channelID, while packageName and
    // versionCode are the outer parts of packageID, joined by underscores.
    d.sdk = {{"channel_id", "7"}, {"packageName", "p"}, {"versionName", "1.0.0"}, {"versionCode", "3"}};
    engine::Engine e(d);
    auto* gm = e.scene().Create("GameManager")->AddComponent<GameManager>();
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so this is 3 March 2025, 14:05:09.
    t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 3, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9;
    EXPECT_EQ(gm->VersionQuery("http://v/q", "1.0.0", t),
              "http://v/q?channelID=7&packageID=p_1.0.0_3&version=1.0.0&platform=Android&r=20250503020509");
    // No expectation follows these calls: they pass by compiling for this reader type and
    // returning without an exception.
    engine::NullReader r;
    GameManager::Describe(r);
    ThreadManager::Describe(r);
    SDKInterface::Describe(r);
    SDKCallback::Describe(r);
}

TEST(PanelParts, ProgressDialogAndRepairButton) {
    engine::Engine e;
    auto* root = e.scene().Create("Panel");
    // The children must exist before AddComponent, because the panel looks its nodes up while it
    // is being created.
    for (const char* n : {"UpdateDialog", "btnFix"}) e.scene().Create(n)->transform()->SetParent(root->transform());
    auto* p = root->AddComponent<UIExtractBundleRes>();
    ASSERT_NE(p->m_dialog.Get(), nullptr) << "bound at creation, before the first frame";
    // Progress is a whole percentage: 3 * 100 / 4 = 75. A total of 0 counts as finished and gives
    // 100, so an empty job needs no special case in the caller.
    p->UpdateProgress(3, 4);
    EXPECT_EQ(p->GetProgress(), 75);
    p->UpdateProgress(0, 0);
    EXPECT_EQ(p->GetProgress(), 100);

    // Hidden first, so that the open dialog checked below is the work of ShowDialog and not the
    // object's initial state.
    p->HideDialog();
    p->ShowDialog("no action", {});
    p->OnClickDialogOK();
    EXPECT_TRUE(p->DialogShown()) << "without an action a click leaves the dialog open";
    int clicks = 0;
    p->ShowDialog("go", [&] { ++clicks; });
    p->OnClickDialogOK();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(p->DialogShown());

    p->SetBtnFixVisible(true);
    EXPECT_TRUE(p->m_btnFix.Get()->activeSelf());
    p->SetBtnFixVisible(false);
    EXPECT_FALSE(p->m_btnFix.Get()->activeSelf());
}

TEST(PanelParts, NodesComeFromTheTemplatesNodeBindingFirst) {
    // The binding may name a node after something else than its object; objects found by name fill the rest.
    engine::Engine e;
    auto* root = e.scene().Create("Panel");
    auto* label = e.scene().Create("TipLabel", root->transform());
    auto* text = label->AddComponent<engine::Text>();
    // This object bears the very name a search by name would find, so getting the label instead
    // proves that the binding wins.
    auto* decoy = e.scene().Create("tip", root->transform());
    auto* fix = e.scene().Create("btnFix", root->transform());
    // The binding has to be filled before the panel component is added, since the panel reads it
    // on creation. It has no entry for btnFix, which leaves that node to the search by name.
    root->AddComponent<UINodeBind>()->m_nodes.push_back({"tip", engine::Ref<engine::SceneObject>(label)});
    auto* p = root->AddComponent<UIExtractBundleRes>();
    EXPECT_EQ(p->m_tip.Get(), label);
    EXPECT_NE(p->m_tip.Get(), decoy);
    EXPECT_EQ(p->m_btnFix.Get(), fix);
    p->UpdateProgressTip("Releasing resources50%");
    EXPECT_EQ(text->text(), "Releasing resources50%");
}

TEST(PanelParts, TheLaunchPictureFillsTheBackgroundAndAMissingOneChangesNothing) {
    // Declared outside the loop, so the folder outlives both engines that read from it.
    test::TempFolder root("vantor_launch_");
    for (bool picture : {true, false}) {
        // Both rounds share the folder. Without this removal the picture of the first round would
        // still be there in the second.
        std::filesystem::remove_all(root.path() / "StreamingAssets");
        std::filesystem::create_directories(root.path() / "StreamingAssets");
        if (picture) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ABGR8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 180, 40, 255));
            IMG_SavePNG(s, (root.path() / "StreamingAssets/launch.png").string().c_str());
            SDL_FreeSurface(s);
        }
        engine::Device d;
        d.platform = engine::Platform::Desktop;
        d.dataPath = root.path().string();
        engine::Engine e(d);
        auto* panel = e.scene().Create("Panel");
        auto* bg = e.scene().Create("bg", panel->transform())->AddComponent<engine::Image>();
        // Starting from transparent black makes either outcome visible: a loaded picture raises
        // alpha and red to 1, a missing one leaves alpha at 0.
        bg->SetColor({0, 0, 0, 0});
        auto* p = panel->AddComponent<UIExtractBundleRes>();
        int finished = 0;
        // Set before the first frame is run, so the notification cannot come before there is a
        // handler to count it.
        p->LoadLaunchImageFinish = [&] { ++finished; };
        // Loading finishes some frames later, so frames are run until the handler fires. The cap
        // of 300 turns a load that never ends into a failed check instead of a hang.
        for (int i = 0; i < 300 && !finished; ++i) {
            e.Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The handler fires once in both rounds: it reports that the attempt is over, and
        // LaunchImageLoaded tells whether there was a picture.
        EXPECT_EQ(finished, 1) << picture;
        EXPECT_EQ(p->LaunchImageLoaded(), picture);
        if (picture) {
            ASSERT_NE(bg->sprite(), nullptr);
            EXPECT_EQ(bg->sprite()->rect().width, 8);
            EXPECT_EQ(bg->color().a, 1);
            EXPECT_EQ(bg->color().r, 1);
        } else {
            EXPECT_EQ(bg->sprite(), nullptr);
            EXPECT_EQ(bg->color().a, 0);
        }
    }
}

TEST(PanelParts, DialogWritesItsContentAndBothOkButtonsAnswer) {
    engine::Engine e;
    auto* root = e.scene().Create("Panel");
    auto* dialog = e.scene().Create("UpdateDialog", root->transform());
    // The text sits two levels below the dialog, so the panel has to find Content deeper than
    // among the direct children.
    auto* content = e.scene().Create("Content", e.scene().Create("Frame", dialog->transform())->transform());
    auto* text = content->AddComponent<engine::Text>();
    // The two button names differ in case, OK1 against Ok2, and the panel must match both
    // spellings.
    auto* ok1 = e.scene().Create("btnOK1", dialog->transform());
    auto* ok2 = e.scene().Create("btnOk2", dialog->transform());
    auto* p = root->AddComponent<UIExtractBundleRes>();
    int clicks = 0;
    p->ShowDialog("a new version", [&] { ++clicks; });
    EXPECT_EQ(text->text(), "a new version");
    engine::PointerEventData click;
    // The click goes straight to the button's listener, so no camera, canvas layout or pointer
    // position takes part.
    ClickEventListener::Get(ok2)->OnPointerClick(click);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(p->DialogShown());
    // The first click closed the dialog, so it is shown again with a new action before the other
    // button is tried.
    p->ShowDialog("again", [&] { ++clicks; });
    ClickEventListener::Get(ok1)->OnPointerClick(click);
    EXPECT_EQ(clicks, 2);
}

TEST(SdkBridge, TheVariantOfThePlatformAnswers) {
    {
        // Each block destroys its engine before the next one is made, so Instance() is asked
        // afresh for every platform.
        engine::Device d;
        d.platform = engine::Platform::Android;
        d.sdk = {{"host", "h1"}};
        engine::Engine e(d);
        auto* sdk = SDKInterface::Instance();
        EXPECT_NE(dynamic_cast<SDKInterfaceAndroid*>(sdk), nullptr);
        EXPECT_EQ(sdk->SDKCallWithRet("host", "{}"), "h1");
        // On Android a key without an answer gives nullopt, whereas the desktop and iOS variants
        // below answer "{}". Callers must handle both forms of "nothing".
        EXPECT_EQ(sdk->SDKCallWithRet("port", "{}"), std::nullopt);
        sdk->SDKCall("pay", "{\"id\":1}");
        // Only SDKCall is recorded here; the two SDKCallWithRet queries before it leave no entry.
        EXPECT_EQ(e.Get<JavaActivity>().Calls(),
                  (std::vector<std::pair<std::string, std::string>>{{"pay", "{\"id\":1}"}}));
        e.Get<JavaActivity>().SetFailing(true);
        EXPECT_EQ(sdk->SDKCallWithRet("host", "{}"), std::nullopt) << "a failing bridge answers none";
        sdk->SDKCall("pay", "x");  // swallowed
    }
    {
        engine::Device d;
        d.platform = engine::Platform::Desktop;
        d.appVersion = "2.0.0";
        engine::Engine e(d);
        auto* sdk = SDKInterface::Instance();
        EXPECT_NE(dynamic_cast<SDKInterfaceDefault*>(sdk), nullptr);
        // The desktop variant answers versionName from the device's appVersion.
        EXPECT_EQ(sdk->SDKCallWithRet("versionName", ""), "2.0.0");
        EXPECT_EQ(sdk->SDKCallWithRet("other", ""), "{}");
        // The engine alive here is a desktop one, and the Android variant refuses to be
        // constructed under it.
        EXPECT_THROW(SDKInterfaceAndroid{}, std::runtime_error);
    }
    {
        engine::Device d;
        d.platform = engine::Platform::IOS;
        engine::Engine e(d);
        EXPECT_NE(dynamic_cast<SDKInterfaceIOS*>(SDKInterface::Instance()), nullptr);
        EXPECT_EQ(SDKInterface::Instance()->SDKCallWithRet("channel_id", ""), "{}");
    }
}

TEST(SdkBridge, MessagesSplitAtTheFirstTilde) {
    engine::Engine e;
    // The classes must be registered before InstallClasses, or the script below would find no
    // SDKCallback.
    RegisterAllClasses(e.classes());
    script::Machine m(e);
    m.InstallClasses(e.classes());
    ASSERT_TRUE(m.DoString(R"(
        got = {}
        SDKCallback.Instance.callbackFunc = function(k, d) got[#got + 1] = k .. "|" .. d end
    )"));
    auto* cb = SDKCallback::Instance();
    EXPECT_EQ(e.scene().Find("SDK_CALLBACK"), cb->sceneObject());
    // Either side may be empty and is still delivered, and later tildes stay in the data: "k~a~b"
    // gives k and a~b. A message with no tilde never reaches the function, so five messages make
    // four entries.
    for (const char* msg : {"login~{\"a\":1}", "k~a~b", "~data", "key~", "no tilde"}) cb->SDKCallMessage(msg);
    ASSERT_TRUE(m.DoString(R"(result = table.concat(got, ";"))"));
    // The comparison runs in Lua, with the joined text as the assert message, so a mismatch shows
    // what was received.
    ASSERT_TRUE(m.DoString(R"(assert(result == 'login|{"a":1};k|a~b;|data;key|', result))"));
    EXPECT_EQ(SDKCallback::Instance(), cb);
}

TEST(WebLoaderParts, AddressesAndLocalReads) {
    using engine::LocalPathOfAddress;
    // Inside the package, /assets/ maps to a StreamingAssets folder beside the archive's path; a
    // plain path passes unchanged, and an https address has no local path.
    EXPECT_EQ(LocalPathOfAddress("jar:file:///app!/assets/files.txt"), "/app/StreamingAssets/files.txt");
    EXPECT_EQ(LocalPathOfAddress("file:///data/x"), "/data/x");
    EXPECT_EQ(LocalPathOfAddress("/data/x"), "/data/x");
    EXPECT_EQ(LocalPathOfAddress("https://h/x"), std::nullopt);

    test::TempFolder dir("vantor_web_");
    engine::Engine e;
    auto path = (dir.path() / "a.txt").string();
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the loads begin.
    std::ofstream(path) << "hello";
    auto ok = e.Get<engine::WebLoader>().Load("file://" + path);
    auto missing = e.Get<engine::WebLoader>().Load(path + ".none");
    auto copied = e.Get<engine::WebLoader>().LoadToFile(path, path + ".copy");
    // The awaitables are polled by hand instead of from a coroutine; frames are run meanwhile so
    // the loads can complete.
    for (int i = 0; i < 500 && !(ok.await_ready() && missing.await_ready() && copied.await_ready()); ++i) {
        e.Frame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A result may be taken only once its load is ready, so a timeout has to stop the test here.
    ASSERT_TRUE(ok.await_ready() && missing.await_ready() && copied.await_ready());
    auto r = ok.await_resume();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "hello");
    EXPECT_FALSE(missing.await_resume().ok);
    EXPECT_TRUE(copied.await_resume().ok);
    std::ifstream in(path + ".copy");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "hello");
}

}  // namespace
}  // namespace vantor
