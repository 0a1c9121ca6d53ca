/*
 * Drives the interface components from Lua and checks the outcome from both sides. A script sets
 * properties, calls methods and leaves its findings in global variables, which the test reads back
 * as strings; other expectations look at the C++ components the script created or changed. The
 * fixture registers the classes with the engine, builds a Lua machine on it and installs those
 * classes there. Lists cross into Lua as tables that count from 1 and carry their length in n,
 * while indices passed to or stored by the components count from 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider.h"
#include "script/machine.h"
#include "script/register.h"
#include "ui/register.h"
#include "ui/rich_text/rich_text.h"
#include "ui/text/text_effects.h"
#include "ui/widgets/click_event_listener.h"
#include "ui/widgets/followers.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

// The interface classes as the scripts see them.
struct ScriptTest : uitest::UiTest {
    std::unique_ptr<script::Machine> m;
    void SetUp() override {
        UiTest::SetUp();
        // Both registrations come before InstallClasses, which is handed the filled class
        // registry.
        script::RegisterScriptClasses(engine.classes());
        RegisterUiClasses(engine.classes());
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(engine.classes());
    }
    void TearDown() override {
        // The engine goes down first, while the Lua state behind the handlers set on its
        // components still exists.
        engine.Shutdown();
        m.reset();
    }
    std::string Global(const char* name) {
        lua_State* L = m->state();
        lua_getglobal(L, name);
        // lua_isstring also accepts numbers, so a numeric global comes back as its digits. Nil,
        // booleans and tables give the placeholder, which is why the scripts wrap booleans in
        // tostring. The text is copied before the pop because Lua's pointer is good only while the
        // value is on the stack.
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
    // The script's call to Get left the listener on the object, so C++ finds the same component
    // and can click it directly.
    auto* l = o->GetComponent<ClickEventListener>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->EnableLongPress());
    auto e = std::make_shared<engine::PointerEventData>();
    e->clickCount = 1;
    l->OnPointerClick(*e);
    EXPECT_EQ(Global("result"), "button 1");
    // A known key gives its value and an unknown one gives the key itself: v followed by missing.
    EXPECT_EQ(Global("looked"), "vmissing");
    EXPECT_EQ(Global("interval"), "1");
}

// Structured values read in Lua are edited as tables and then assigned back to the property, and
// the C++ side is checked after that assignment.
TEST_F(ScriptTest, FollowEntriesGradientsAndMeshesCrossAsTables) {
    Make("label");
    Make("fx");
    ASSERT_TRUE(m->DoString(R"(
        local f = Engine.SceneObject("follow"):AddComponent(UIFollow)
        f:SetBase({ x = 1, y = 2, z = 3 }, -1, true)
        f:SetBase({ x = 0, y = 0, z = 0 }, -1, false)
        f:AddTarget(Engine.SceneObject.Find("label"), 0)
        local list = f.targetList
        follow = list.n .. " " .. list[1].targets.n .. " " .. list[1].targets[1].name .. " " .. tostring(list[2].targets)
            .. " " .. list[1].worldPos.y .. " " .. list[2].id
        list[2].isFollow = true
        f.targetList = list

        local fx = Engine.SceneObject.Find("fx"):AddComponent(TextGradientColor)
        local g = fx.gradientColor
        g.colorKeys = { { color = { r = 1, g = 0, b = 0, a = 1 }, time = 0 },
                        { color = { r = 0, g = 0, b = 1, a = 1 }, time = 1 } }
        fx.gradientColor = g
        local keys = fx.gradientColor.colorKeys
        gradient = keys.n .. " " .. keys[2].color.b .. " " .. fx.gradientColor.alphaKeys.n

        local corner = function(x, y) return { position = { x = x, y = y, z = 0 } } end
        local quad = { vertices = { corner(0, 0), corner(0, 10), corner(10, 10), corner(10, 0) },
                       indices = { 0, 1, 2, 2, 3, 0 } }
        local out = fx:ModifyMesh(quad)
        mesh = out.vertices.n .. " " .. out.vertices[1].color.r .. " " .. out.vertices[3].color.b .. " "
            .. out.vertices[3].position.y .. " " .. out.indices[6]
    )"));
    // In order: two entries, one target in the first, its name, no targets in the second, the
    // first entry's y, and the second's id. AddTarget was given 0 and reached the entry Lua sees
    // at 1.
    EXPECT_EQ(Global("follow"), "2 1 label nil 2 -1");  // an appended entry keeps the id it was given
    auto* f = engine.scene().Find("follow")->GetComponent<UIFollow>();
    ASSERT_EQ(f->count(), 2u);
    EXPECT_TRUE(f->entry(1).isFollow);
    ASSERT_TRUE(f->entry(0).targets);
    EXPECT_EQ(f->entry(0).targets->front().Get(), engine.scene().Find("label"));
    // Two colour keys as assigned, blue 1 in the second, and the two alpha keys the script never
    // touched.
    EXPECT_EQ(Global("gradient"), "2 1 2");
    EXPECT_EQ(engine.scene().Find("fx")->GetComponent<TextGradientColor>()->gradientColor.colorKeys[1].color,
              (engine::Color{0, 0, 1, 1}));
    // Top corners take the first key, bottom corners the last.
    EXPECT_EQ(Global("mesh"), "6 1 1 0 5");
}

TEST_F(ScriptTest, DropdownInputFieldAndSecondTextFromLua) {
    ASSERT_TRUE(m->DoString(R"(
        local dd = Engine.SceneObject("pick"):AddComponent(Engine.Dropdown)
        dd:AddOption({ text = "one" })
        dd:AddOption({ text = "two" })
        local seen = {}
        dd.onValueChanged:Add(function(v) seen[#seen + 1] = v end)
        dd.value = 1
        dd.value = 7
        picked = dd.value .. " " .. dd.options.n .. " " .. dd.options[2].text .. " " .. #seen
        EngineExtension.AddOption(dd, { text = "three" })  -- the same list as the dropdown's own method
        extended = dd.options.n .. " " .. dd.options[3].text

        local field = Engine.SceneObject("field"):AddComponent(Engine.InputField)
        field.contentType = Engine.InputField.ContentType.IntegerNumber
        field.characterLimit = 4
        field.text = "12ab345"
        typed = field.text .. " " .. tostring(field.isFocused)

        local label = Engine.SceneObject("caption"):AddComponent(Engine.MeshText)
        label.text = "hi"
        label.enableWordWrapping = false
        shown = label.text .. " " .. tostring(label.enableWordWrapping)
    )"));
    // Assigning 7 with two options is limited to the last, 1. That is already the value, so the
    // handler ran once in all. The value 1 selects the option Lua finds at index 2.
    EXPECT_EQ(Global("picked"), "1 2 two 1");
    EXPECT_EQ(Global("extended"), "3 three");
    // Letters are filtered out before the limit of 4 applies: 12ab345 becomes 12345 and then 1234.
    // Cutting first would have left just 12. Setting the text does not focus the field.
    EXPECT_EQ(Global("typed"), "1234 false");
    EXPECT_EQ(Global("shown"), "hi false");
}

}  // namespace

// Follows a style from its JSON in Lua to the laid-out text: the registry stores it, the s tag
// names it, and the url it holds ends up as a link on the line.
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
    // A negative limit is stored as 0.
    EXPECT_EQ(Global("cut"), "0");
    // Both text and lastText return the markup as typed, not the text left after parsing.
    EXPECT_EQ(Global("read"), "<s=gold>Buy</s> [001]|<s=gold>Buy</s> [001]|true");
    EXPECT_EQ(Global("format"), "icons?{0}");
    EXPECT_EQ(Global("cleared"), "nil");
    auto* chat = canvas->transform()->Find("Chat")->sceneObject()->GetComponent<RichText>();
    ASSERT_EQ(chat->lines().size(), 1u);
    ASSERT_EQ(chat->lines()[0].links.size(), 1u);
    // The markup has no url tag of its own; the argument comes from the gold style.
    EXPECT_EQ(chat->lines()[0].links[0].arg, "shop");
    // No event data: nothing happens, and no error.
    EXPECT_TRUE(m->DoString("Engine.SceneObject.Find('Canvas/Chat'):GetComponent(RichText):OnPointerClick(nil)"));
}

// A callback property reads back as the Lua function set on it, and as nil once cleared.
TEST_F(ScriptTest, CallbackPropertiesReadBackTheFunctionsSet) {
    ASSERT_TRUE(m->DoString(R"(
        local f = function() end
        local o = Engine.SceneObject("callbacks")
        local read = {}
        for _, c in ipairs({ {TimeTick, "onUpdate"}, {TimeTick, "onComplete"}, {Localization, "textHandle"},
                             {LocalizationImage, "OnCompleted"}, {CollisionEventHandler, "onTriggerEnter2D"},
                             {ChangeButton, "onChange"}, {RichText, "onLinkClick"} }) do
            local comp = o:GetComponent(c[1]) or o:AddComponent(c[1])
            local before = comp[c[2]]
            comp[c[2]] = f
            local set = comp[c[2]] == f
            comp[c[2]] = nil
            read[#read + 1] = c[2] .. ":" .. tostring(before) .. "," .. tostring(set) .. "," .. tostring(comp[c[2]])
        end
        callbacks = table.concat(read, " ")
    )"));
    EXPECT_EQ(Global("callbacks"),
              "onUpdate:nil,true,nil onComplete:nil,true,nil textHandle:nil,true,nil OnCompleted:nil,true,nil "
              "onTriggerEnter2D:nil,true,nil onChange:nil,true,nil onLinkClick:nil,true,nil");
}

// The 3D notifications reach the scripts through the handler's delegates, with the engine's records.
TEST_F(ScriptTest, ContactDelegatesOf3DCollidersCallLua) {
    auto* gate = Make("gate");
    // Being a trigger, the gate reports through the trigger delegates, while the solid wall
    // reports through the collision ones.
    gate->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* cart = Make("cart");
    cart->transform()->SetPosition({5, 0, 0});
    cart->AddComponent<engine::SphereCollider>();
    auto* wall = Make("wall");
    wall->transform()->SetPosition({10, 0, 0});
    wall->AddComponent<engine::BoxCollider>();
    ASSERT_TRUE(m->DoString(R"(
        seen = ""
        local h = Engine.SceneObject.Find("cart"):AddComponent(CollisionEventHandler)
        h.onTriggerEnter = function(c) seen = seen .. "in:" .. c.sceneObject.name .. " " end
        h.onTriggerExit = function(c) seen = seen .. "out:" .. c.sceneObject.name .. " " end
        h.onCollisionEnter = function(r)
            seen = seen .. "hit:" .. r.gameObject.name .. "/" .. r.otherCollider.sceneObject.name .. " "
        end
        h.onCollisionStay = function(r) seen = seen .. "stay "  end
    )"));
    // Each position is followed by one frame, in which contacts are worked out. At 5 the cart
    // touches nothing, at 0 it enters the gate, back at 5 it leaves, at 9.5 it hits the wall, and
    // staying there for another frame gives the stay call.
    for (float x : {5.f, 0.f, 5.f, 9.5f, 9.5f}) {
        cart->transform()->SetPosition({x, 0, 0});
        engine.Frame(1.0 / 30);
    }
    // In the collision record, gameObject is the object that was hit and otherCollider belongs to
    // the cart itself.
    EXPECT_EQ(Global("seen"), "in:gate out:gate hit:wall/cart stay ");
}
