#include <gtest/gtest.h>

#include <memory>

#include "script/machine.h"
#include "script/register.h"
#include "ui/register.h"
#include "ui/rich_text/rich_text.h"
#include "ui/widgets/click_event_listener.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

// The interface classes as the scripts see them.
struct ScriptTest : uitest::UiTest {
    std::unique_ptr<script::Machine> m;
    void SetUp() override {
        UiTest::SetUp();
        script::RegisterScriptClasses(engine.classes());
        RegisterUiClasses(engine.classes());
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(engine.classes());
    }
    void TearDown() override {
        engine.Shutdown();
        m.reset();
    }
    std::string Global(const char* name) {
        lua_State* L = m->state();
        lua_getglobal(L, name);
        std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(none)";
        lua_pop(L, 1);
        return out;
    }
};

TEST_F(ScriptTest, ListenerHandlersAndStringTableFromLua) {
    auto* o = Make("button");
    ASSERT_TRUE(m->DoString(R"(
        local obj = Engine.SceneObject.Find("button")
        local l = ClickEventListener.Get(obj)
        l.EnableLongPress = true
        l:SetClickEventHandler(function(go, e) result = go.name .. " " .. e.clickCount end)
        local lang = Lang.instance()
        lang:AddLang("k", "v")
        looked = lang:GetValue("k") .. lang:GetValue("missing")
        interval = tostring(l.LongPressInterval)
    )"));
    auto* l = o->GetComponent<ClickEventListener>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->EnableLongPress());
    auto e = std::make_shared<engine::PointerEventData>();
    e->clickCount = 1;
    l->OnPointerClick(*e);
    EXPECT_EQ(Global("result"), "button 1");
    EXPECT_EQ(Global("looked"), "vmissing");
    EXPECT_EQ(Global("interval"), "1");
}

}  // namespace

TEST_F(ScriptTest, RichTextAndItsStylesFromLua) {
    auto* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    MakeRect("Chat", {300, 100}, canvas->transform());
    ASSERT_TRUE(m->DoString(R"(
        RichTextStyle.Instance:AddStyle("gold", '{"color": "#FFD700", "bold": true, "url": "shop"}')
        local style = RichTextStyle.Instance:GetStyle("gold")
        styleRead = style.color .. " " .. tostring(style.bold) .. " " .. style.url
        local chat = Engine.SceneObject.Find("Canvas/Chat"):AddComponent(RichText)
        chat.maxChars = -5
        cut = chat.maxChars
        chat.maxChars = 1000
        chat.preWidth = 40
        chat.text = "<s=gold>Buy</s> [001]"
        chat:SetOnClickEvent(function(arg) tapped = arg end)
        read = chat.text .. "|" .. chat.lastText .. "|" .. tostring(chat.preferredWidth > 0)
        RichText.cIconPngPathFormat = "icons?{0}"
        format = RichText.cIconPngPathFormat
        chat.onLinkClick = nil
        cleared = tostring(chat.onLinkClick)
    )"));
    EXPECT_EQ(Global("styleRead"), "#FFD700 true shop");
    EXPECT_EQ(Global("cut"), "0");
    EXPECT_EQ(Global("read"), "<s=gold>Buy</s> [001]|<s=gold>Buy</s> [001]|true");
    EXPECT_EQ(Global("format"), "icons?{0}");
    EXPECT_EQ(Global("cleared"), "nil");
    RichText::keyFormats = {};
    auto* chat = canvas->transform()->Find("Chat")->sceneObject()->GetComponent<RichText>();
    ASSERT_EQ(chat->lines().size(), 1u);
    ASSERT_EQ(chat->lines()[0].links.size(), 1u);
    EXPECT_EQ(chat->lines()[0].links[0].arg, "shop");
    // No event data: nothing happens, and no error.
    EXPECT_TRUE(m->DoString("Engine.SceneObject.Find('Canvas/Chat'):GetComponent(RichText):OnPointerClick(nil)"));
}
