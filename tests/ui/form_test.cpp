/*
 * Checks the form stack: how groups and forms get their sorting orders, which script calls a form
 * sends, and how groups adapt to pads and notches. The fixture builds a UI root with a camera, a
 * canvas and a manager with two groups, and runs a frame so that the manager creates them. Tests
 * then add forms through the manager and read back canvas orders, anchors or the calls recorded by
 * the fake Lua side. Device values are set on the engine before the step that reads them. The code
 * generated for node bindings is also run in a real Lua state.
 */
#include <gtest/gtest.h>

#include "common/engine_extension.h"
#include "script/lua.h"
#include "ui/form/safe_area.h"
#include "ui/form/ui_form_logic.h"
#include "ui/form/ui_form_manager.h"
#include "ui/form/ui_group_helper.h"
#include "ui/form/ui_node_bind.h"
#include "ui_fixture.h"

using namespace vantor;
using uitest::UiTest;

namespace {

struct FormTest : UiTest {
    UIFormManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // The factor is static and shared by all forms, so it is set for each test; the expected
        // orders below rely on steps of 20.
        UIFormLogic::DepthFactor = 20;
        auto* ui = Make("UI");
        camera = ui->AddComponent<engine::Camera>();
        auto* root = MakeRect("UIForm", {750, 1334}, ui->transform());
        root->sceneObject()->AddComponent<engine::CanvasScaler>();
        root->sceneObject()->AddComponent<engine::Canvas>();
        manager = ui->AddComponent<UIFormManager>();
        // Root and groups must be assigned before the frame below, in which the manager builds its
        // groups from them.
        manager->m_InstanceRoot = root->transform();
        manager->m_UIGroups = {{"First", 2}, {"Top", 3}};
        engine.Frame(0.016);
    }
    // Builds a form outside any group. The order given here is the form's own, and the group's
    // depth is added to it by AddUI.
    engine::SceneObject* Form(const std::string& name, int order = 0) {
        auto* o = Make(name);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::Canvas>()->sortingOrder = order;
        o->AddComponent<UIFormLogic>();
        return o;
    }
    static int Order(engine::SceneObject* o) { return o->GetComponent<engine::Canvas>()->sortingOrder; }
};

TEST_F(FormTest, GroupsStackFormsInBandsAndRenumberOnRemoval) {
    EXPECT_EQ(UIFormManager::Instance(), manager);
    auto* group = manager->Group("First");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), "UIGroup_First");
    EXPECT_EQ(group->transform()->parent(), manager->InstanceRoot());
    // Depth 2 gives the group a base order of 2 * 100 = 200, so the "Top" group with depth 3
    // starts at 300.
    EXPECT_EQ(Order(group), 200);

    std::vector<engine::SceneObject*> forms;
    for (int i = 0; i < 6; ++i) {
        forms.push_back(Form("F" + std::to_string(i)));
        ASSERT_TRUE(manager->AddUI("First", forms.back()));
    }
    // A form's order is the group's 200 plus 20 for each place in the stack, so index 5 comes to
    // 200 + 100 = 300.
    EXPECT_EQ(Order(forms[0]), 200);
    EXPECT_EQ(Order(forms[1]), 220);
    EXPECT_EQ(Order(forms[2]), 240);
    EXPECT_EQ(Order(forms[5]), 300);  // the sixth reaches the next band
    // Removing index 1 moves the later forms down by one place, so the third form drops from 240
    // to 220.
    ASSERT_TRUE(manager->RemoveUI(forms[1]));
    EXPECT_EQ(Order(forms[2]), 220);
    EXPECT_TRUE(lua->calls.size() >= 2);
    // The script hears of the unregistering before the destruction. The name at the end is empty
    // because OnInit was never called on this form.
    EXPECT_EQ(lua->calls[0], "UIManager.OnUIUnRegisterEvent obj ");
    EXPECT_EQ(lua->calls[1], "UIManager.OnUIDestroy obj ");
}

TEST_F(FormTest, InnerCanvasKeepsItsOffsetFromTheFormCanvas) {
    auto* form = Form("Deep", 5);
    auto* inner = Make("Inner", form->transform());
    inner->AddComponent<engine::Canvas>()->sortingOrder = 8;
    ASSERT_TRUE(manager->AddUI("First", form));
    EXPECT_EQ(Order(form), 205);
    EXPECT_EQ(Order(inner), 13);  // 200 + 0 + 5 + (8 − 200), as the templates expect
    // Move it to index 1 by putting another form first.
    auto* other = Form("Other");
    // Parenting the form directly bypasses AddUI, so nothing renumbers the group until
    // RefreshDepth is called.
    other->transform()->SetParent(manager->Group("First")->transform());
    other->transform()->SetAsFirstSibling();
    manager->Group("First")->GetComponent<UIGroupHelper>()->RefreshDepth();
    // At index 1 the form gets 200 + 20 + 5 = 225. The inner canvas moves by the same 20, from 13
    // to 33, and so keeps its distance to the form.
    EXPECT_EQ(Order(form), 225);
    EXPECT_EQ(Order(inner), 33);
}

TEST_F(FormTest, NestedFormThatWasNeverActiveIsSetUpWhenRenumbered) {
    auto* outer = Form("Outer");
    auto* nested = Make("Nested", outer->transform());
    // Deactivated before its components are added, the nested form has had no chance to set itself
    // up. Renumbering must do that first, or its canvas would not override sorting.
    nested->SetActive(false);
    nested->AddComponent<engine::RectTransform>();
    nested->AddComponent<engine::Canvas>()->sortingOrder = 3;
    nested->AddComponent<UIFormLogic>();
    ASSERT_TRUE(manager->AddUI("First", outer));
    auto* canvas = nested->GetComponent<engine::Canvas>();
    EXPECT_TRUE(canvas->overrideSorting);
    // The nested form counts as the second form of the group: base 200, one step of 20 and its own
    // order of 3.
    EXPECT_EQ(canvas->sortingOrder, 200 + 20 + 3);
}

TEST_F(FormTest, FailuresLogAndChangeNothing) {
    EXPECT_FALSE(manager->AddUI("First", nullptr));
    EXPECT_TRUE(Logged("AddUI Failed, uiObj is null"));
    EXPECT_FALSE(manager->AddUI("Missing", Form("X")));
    EXPECT_TRUE(Logged("AddUI Failed, UIGroup is null : UIGroup_Missing"));
    EXPECT_FALSE(manager->RemoveUI(nullptr));
    EXPECT_TRUE(Logged("RemoveUI failed, uiObj is null"));
    // A second group of the same name is refused, and the existing one keeps its depth: its order
    // stays 200 and does not become 900.
    EXPECT_FALSE(manager->AddUIGroup("First", 9));
    EXPECT_TRUE(Logged("Add UI group 'UIGroup_First' failure. is already exists"));
    EXPECT_EQ(Order(manager->Group("First")), 200);
}

TEST_F(FormTest, LifeCycleCallsCarryTheTemplateName) {
    struct Case {
        const char* object;
        const char* sent;
    };
    // Every "(Clone)" suffix is removed from the object's name, not just the last one; a name
    // without it is sent as it is.
    for (auto c : {Case{"Login(Clone)", "Login"}, Case{"Login(Clone)(Clone)", "Login"}, Case{"Plain", "Plain"}}) {
        lua->calls.clear();
        auto* f = Form(c.object);
        auto* logic = f->GetComponent<UIFormLogic>();
        logic->OnInit(script::Value(7));
        logic->OnClose(script::Value("bye"));
        ASSERT_EQ(lua->calls.size(), 2u);
        EXPECT_EQ(lua->calls[0], std::string("UIManager.OnUIDataInit obj ") + c.sent + " 7");
        EXPECT_EQ(lua->calls[1], std::string("UIManager.OnUIClose obj ") + c.sent + " bye");
    }
    lua->calls.clear();
    // The name is taken in OnInit, so a close without it sends an empty name, and the empty value
    // arrives as nil.
    Form("Never")->GetComponent<UIFormLogic>()->OnClose({});
    EXPECT_EQ(lua->calls[0], "UIManager.OnUIClose obj  nil");
}

TEST_F(FormTest, AFormDestroyedFromItsOwnCallbackIsSafe) {
    auto* f = Form("Self");
    ASSERT_TRUE(manager->AddUI("First", f));
    engine::Ref<engine::SceneObject> ref = f;
    // The script side removes the form while the form's own OnClose is still running. The weak
    // reference lets the callback see whether the object is still there.
    lua->onCall = [&](const std::string& name) {
        if (name == "UIManager.OnUIClose" && ref) manager->RemoveUI(ref.Get());
    };
    f->GetComponent<UIFormLogic>()->OnClose({});
    // The reference must be empty as soon as OnClose returns, and the frame after it must run
    // without touching the destroyed form.
    EXPECT_FALSE(ref);
    engine.Frame(0.016);
}

TEST_F(FormTest, AdaptPadKeepsTheDesignShapeOnWideScreens) {
    // The design shape is 750 / 1334 = 0.5622 and the screen's is 0.75, so the view keeps 0.5622 /
    // 0.75 = 0.7496 of the width. The rest is split into two margins of 0.1252.
    auto vp = PadViewport(1536, 2048);
    ASSERT_TRUE(vp);
    EXPECT_NEAR(vp->first, 0.12519f, 1e-4);
    EXPECT_NEAR(vp->second, 0.74962f, 1e-4);
    // A screen that is narrower than the design, or has exactly its shape, needs no margins and
    // gives no viewport.
    EXPECT_FALSE(PadViewport(1080, 2340));
    EXPECT_FALSE(PadViewport(750, 1334));

    engine.device().screenWidth = 1536;
    engine.device().screenHeight = 2048;
    manager->AdaptPad();
    EXPECT_NEAR(camera->rect.x, 0.12519f, 1e-4);
    EXPECT_FLOAT_EQ(manager->InstanceRoot()->sceneObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight,
                    1);
}

TEST_F(FormTest, SpecialNotchDevicesGetTheFixedCutOff) {
    // The device reports its model in lower case while the list is filled in upper case, so the
    // match must ignore case. The area ends up with one lower-case entry.
    engine.device().model = "phone-x1";
    manager->AddSpecialNotchDeviceModel("PHONE-X1");
    manager->AddSpecialNotchDeviceModel("PHONE-X1");
    manager->AddSpecialNotchDeviceModel("");
    EXPECT_EQ(manager->m_UISpecialNotchDeviceModelList.size(), 2u);
    manager->RefreshNotch();
    auto* group = manager->Group("First");
    auto* area = group->GetComponent<SafeArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->SpecialDeviceModelList, std::vector<std::string>{"phone-x1"});
    auto* rt = group->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0));
    // The fixed cut-off takes 0.04 off the top and leaves the bottom anchor at 0.
    EXPECT_NEAR(rt->anchorMax().y, 0.96f, 1e-6);
}

TEST_F(FormTest, SafeAreaAppliesOnChangeOrForce) {
    engine.device().screenWidth = 2400;
    engine.device().screenHeight = 1080;
    engine.device().safeX = 80;
    engine.device().safeY = 0;
    engine.device().safeWidth = 2240;
    engine.device().safeHeight = 1080;
    auto* rt = MakeRect("Panel", {0, 0});
    auto* area = rt->sceneObject()->AddComponent<SafeArea>();
    engine.Frame(0.016);
    EXPECT_NEAR(rt->anchorMin().x, 80.f / 2400, 1e-6);
    // This value serves as a marker: an unforced refresh with the same device values must leave it
    // alone.
    rt->SetAnchorMin({0.5f, 0.5f});
    area->Refresh(false);  // nothing changed
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0.5f, 0.5f));
    area->ConformX = false;
    // With ConformX off the side insets of 80 are ignored. The safe height equals the screen
    // height, so the anchors go back to the full 0 to 1.
    area->Refresh(true);
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), engine::Vector2(1, 1));
}

TEST_F(FormTest, BlurSettingsAreRaisedToTheirLeastValues) {
    int iterate = 3;
    float spread = 0.3f;
    // Each pass adds the spread to a start of 1, which gives 1, 1.3 and 1.6 for three passes.
    auto sizes = BlurSizes(iterate, spread);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_FLOAT_EQ(sizes[1], 1.3f);
    EXPECT_FLOAT_EQ(sizes[2], 1.6f);
    iterate = 0;
    spread = 0;
    // Both arguments are taken by reference and raised in the caller's variables: at least one
    // pass and a spread of at least 0.01.
    sizes = BlurSizes(iterate, spread);
    EXPECT_EQ(sizes, std::vector<float>{1.f});
    EXPECT_EQ(iterate, 1);
    EXPECT_FLOAT_EQ(spread, 0.01f);
}

TEST_F(FormTest, BlurredCaptureIsOnePerFrameAndNeedsCameraAndShader) {
    EXPECT_EQ(manager->CreateBlurredCurrentUITexture(), nullptr);  // no shader
    manager->blurShader = engine::Shader::Default();
    engine.device().screenWidth = 1080;
    engine.device().screenHeight = 2340;
    auto a = manager->CreateBlurredCurrentUITexture();
    ASSERT_NE(a, nullptr);
    // The capture has a quarter of the screen's size on each side: 1080 / 4 = 270 and 2340 / 4 =
    // 585.
    EXPECT_EQ(a->width(), 270);
    EXPECT_EQ(a->height(), 585);
    EXPECT_TRUE(manager->blurPending());
    // A second request while the first is pending gets the same texture, so several forms opened
    // in one frame share a capture.
    EXPECT_EQ(manager->CreateBlurredCurrentUITexture(), a);
    engine.Frame(0.016);
    engine.Frame(0.016);
    EXPECT_FALSE(manager->blurPending());
    // A request after the capture has finished reuses the texture object but starts a new capture,
    // so the earlier holder sees its content change.
    EXPECT_EQ(manager->CreateBlurredCurrentUITexture(), a);
    EXPECT_TRUE(manager->blurPending());
}

TEST_F(FormTest, NodeBindAndFinderLookUps) {
    auto* o = Make("Holder");
    auto* bind = o->AddComponent<UINodeBind>();
    auto* a = Make("A");
    auto* b = Make("B");
    // Two nodes share a name on purpose: Get returns the first of them and compares case, while
    // the generated code still writes a line for each entry.
    bind->m_nodes = {{"btn", a}, {"btn", b}};
    EXPECT_EQ(bind->Get("btn"), a);
    EXPECT_EQ(bind->Get("Btn"), nullptr);
    EXPECT_EQ(bind->GenerateCode(), "self.btn = self:Get(\"btn\");\nself.btn = self:Get(\"btn\");\n");
    auto* finder = o->AddComponent<ChildObjectFinder>();
    finder->refObjects = {a};
    EXPECT_EQ(finder->GetObject(0), a);
    // Indexes below zero and past the end both give null; the log check below looks for the
    // message of index 1.
    EXPECT_EQ(finder->GetObject(-1), nullptr);
    EXPECT_EQ(finder->GetObject(1), nullptr);
    EXPECT_TRUE(Logged("无法获取到index 1 的object"));
}

// The generated lines load in Lua whatever the node names are, and fetch every node into its field.
TEST_F(FormTest, NodeBindCodeLoadsAndFetchesEveryNode) {
    auto* bind = Make("Holder")->AddComponent<UINodeBind>();
    // Only names matter here, so the nodes are null. Just the first is a valid Lua field name: the
    // others hold quotes, are a reserved word or start with a digit, and need the bracket form
    // with escapes.
    bind->m_nodes = {{"btnClose", nullptr}, {"say \"hi\"\\", nullptr}, {"end", nullptr}, {"2nd", nullptr}};
    EXPECT_EQ(bind->GenerateCode(),
              "self.btnClose = self:Get(\"btnClose\");\n"
              "self[\"say \\\"hi\\\"\\\\\"] = self:Get(\"say \\\"hi\\\"\\\\\");\n"
              "self[\"end\"] = self:Get(\"end\");\n"
              "self[\"2nd\"] = self:Get(\"2nd\");\n");
    std::string common = bind->GenerateCommonCode("\r\n");
    // The text before the first node line is the common header, and its lines end with the
    // separator passed in.
    EXPECT_EQ(common.substr(0, common.find("self.btnClose")),
              "self.gameObject = gameObject;\r\n---@type Engine.RectTransform\r\n"
              "self.rectTransform = gameObject:GetComponent(Engine.RectTransform);\r\n---@type UINodeBind\r\n"
              "self.nodeBind = gameObject:GetComponent(UINodeBind);\r\n");

    // A separate plain Lua state is used, so the stub Engine and UINodeBind globals in the chunk
    // stay out of the fixture's script side.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The stubs return their arguments in marked form, "node" for the plain code and "bound" for
    // the common code, so the joined result shows which Get filled each field.
    const std::string run = R"(
        local fetched = { Get = function(_, name) return "node " .. name end }
        assert(loadstring("local self = ...;" .. code))(fetched)
        Engine, UINodeBind = { RectTransform = "rect" }, { Get = function(_, name) return "bound " .. name end }
        local bound, gameObject = {}, { GetComponent = function(_, cls) return cls end }
        assert(loadstring("local self, gameObject = ...;" .. common))(bound, gameObject)
        local out = {}
        for _, self in ipairs({ fetched, bound }) do
            for _, name in ipairs({ "btnClose", 'say "hi"\\', "end", "2nd" }) do out[#out + 1] = self[name] end
        end
        out[#out + 1] = bound.rectTransform
        return table.concat(out, "|")
    )";
    // Both generated texts must be globals before the chunk runs, because it loads them by these
    // names.
    lua_pushstring(L, bind->GenerateCode().c_str());
    lua_setglobal(L, "code");
    lua_pushstring(L, common.c_str());
    lua_setglobal(L, "common");
    // luaL_dostring gives 0 on success; otherwise the error message is on top of the stack and is
    // printed.
    ASSERT_EQ(luaL_dostring(L, run.c_str()), 0) << lua_tostring(L, -1);
    EXPECT_STREQ(lua_tostring(L, -1),
                 "node btnClose|node say \"hi\"\\|node end|node 2nd|"
                 "bound btnClose|bound say \"hi\"\\|bound end|bound 2nd|rect");
    // The state owns the strings returned by lua_tostring, so it is closed only after the last
    // comparison.
    lua_close(L);
}

}  // namespace

namespace {
TEST_F(FormTest, GroupsAndFormsStretchOverTheInstanceRoot) {
    auto* f = Form("Big");
    ASSERT_TRUE(manager->AddUI("First", f));
    engine.Frame(0.016);
    engine.Frame(0.016);
    auto* group = manager->Group("First")->GetComponent<engine::RectTransform>();
    // The group takes the width and the form the height of the instance root, which the fixture
    // made 750 by 1334.
    EXPECT_EQ(group->rect().width, 750);
    EXPECT_EQ(f->GetComponent<engine::RectTransform>()->rect().height, 1334);
}
}  // namespace

namespace {
struct NotchTest : FormTest {
    void SetUp() override {
        // The platform has to be set before the base SetUp, which creates the manager and runs its
        // first frame.
        engine.device().platform = engine::Platform::Editor;
        FormTest::SetUp();
    }
    // The simulation settings are static and would carry over into later tests in the same
    // process.
    void TearDown() override {
        SafeArea::Sim = SafeArea::SimDevice::None;
        SafeArea::SimOnDevice = false;
    }
};

TEST_F(NotchTest, SimulatedNotchInsetsTheGroupsInTheEditor) {
    manager->simulatedDevice = 1;
    auto* extra = Make("UI2");
    auto* root = MakeRect("UIForm", {750, 1334}, extra->transform());
    root->sceneObject()->AddComponent<engine::Canvas>();
    // A second manager is needed because the fixture's own has already built its groups, before
    // simulatedDevice was set.
    auto* second = extra->AddComponent<UIFormManager>();
    second->m_InstanceRoot = root->transform();
    second->m_UIGroups = {{"First", 1}};
    second->simulatedDevice = 1;
    engine.Frame(0.016);
    engine.Frame(0.016);
    auto* rt = second->Group("First")->GetComponent<engine::RectTransform>();
    auto* area = second->Group("First")->GetComponent<SafeArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(rt->anchorMin().y, 0.041872f, 1e-5);
    // The upper anchor is the lower inset plus the safe height, 0.041872 + 0.903941 = 0.945813,
    // which leaves about 0.054 free at the top.
    EXPECT_NEAR(rt->anchorMax().y, 0.041872f + 0.903941f, 1e-5);
}
}  // namespace
