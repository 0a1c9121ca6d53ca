#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider.h"
#include "script/machine.h"
#include "script/register.h"
#include "ui/register.h"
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

// The 3D notifications reach the scripts through the handler's delegates, with the engine's records.
TEST_F(ScriptTest, ContactDelegatesOf3DCollidersCallLua) {
    auto* gate = Make("gate");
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
    for (float x : {5.f, 0.f, 5.f, 9.5f, 9.5f}) {
        cart->transform()->SetPosition({x, 0, 0});
        engine.Frame(1.0 / 30);
    }
    EXPECT_EQ(Global("seen"), "in:gate out:gate hit:wall/cart stay ");
}
