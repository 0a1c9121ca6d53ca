// What the engine keeps for the scripts and the renderer belongs to one engine: a second engine in the process
// starts from the defaults, and the first finds its own state again when the second has gone.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/per_engine.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;

namespace {

// The smallest source with both stages. It only has to be registered under a name, since nothing
// is drawn with it.
constexpr const char* kFlat = "#pragma vertex\nvoid main(){}\n#pragma fragment\nvoid main(){}\n";

// What the static lookups returned at one moment. The shared pointers keep the first engine's
// objects alive, so a different address in the second engine really means a different object and
// not reused memory.
struct Seen {
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Material> material;
    std::shared_ptr<Font> font;
    std::shared_ptr<Shader> found;
    float global = 0;
    int mapLayer = 0;
    int uiLayer = 0;
    std::shared_ptr<RenderTexture> temporary;
};

// No engine is passed: the static calls answer for the engine that is current. Each call also
// takes a temporary texture, which the caller must release if a later call is to get the same one.
Seen Look() {
    return {Shader::Default(),
            Material::Default(),
            Font::Default(),
            Shader::Find("Test/Own"),
            Shader::GetGlobalFloat("_Own"),
            SortingLayer::NameToID("Map"),
            SortingLayer::NameToID("UI"),
            RenderTexture::GetTemporary(4, 4)};
}

}  // namespace

TEST(EngineState, RenderDefaultsAndTablesBelongToTheirEngine) {
    Engine first;
    auto own = Shader::Make("Test/Own", kFlat);
    Shader::SetGlobalFloat("_Own", 2);
    EXPECT_EQ(SortingLayer::Add("Map"), 1);
    // Taken and released at once, this leaves a free 4 × 4 texture in the first engine's pool,
    // which the next request of that size must hand out again.
    auto kept = RenderTexture::GetTemporary(4, 4);
    RenderTexture::ReleaseTemporary(kept);
    const Seen a = Look();
    RenderTexture::ReleaseTemporary(a.temporary);
    EXPECT_EQ(Shader::Default(), a.shader);  // one of each for an engine
    EXPECT_EQ(Material::Default(), a.material);
    EXPECT_EQ(a.found, own);
    EXPECT_EQ(a.temporary, kept);
    {
        Engine second;
        // The second engine counts its layers from 1 again, so the first engine's "Map" has not
        // used up an id here.
        EXPECT_EQ(SortingLayer::Add("UI"), 1);
        const Seen b = Look();
        EXPECT_NE(b.shader, a.shader);
        EXPECT_NE(b.material, a.material);
        EXPECT_NE(b.font, a.font);
        EXPECT_EQ(b.found, nullptr);
        EXPECT_EQ(b.global, 0);
        // 0 is what an unknown name gives, so "Map" does not exist here.
        EXPECT_EQ(b.mapLayer, 0);
        // The first engine's free texture has the right size, yet must not be lent to another
        // engine.
        EXPECT_NE(b.temporary, kept);
    }
    const Seen again = Look();
    EXPECT_EQ(again.shader, a.shader);
    EXPECT_EQ(again.found, own);
    EXPECT_EQ(again.global, 2);
    EXPECT_EQ(again.mapLayer, 1);
    // The layer added in the second engine has not leaked into the first.
    EXPECT_EQ(again.uiLayer, 0);
    EXPECT_EQ(again.temporary, kept);
}

TEST(EngineState, AClassWideVariableStartsAfreshInEachEngine) {
    // Each new engine starts from this initial value, not from whatever the process or an outer
    // engine has set since.
    static PerEngine<std::string> mode{"plain"};
    mode = "outside";  // where no engine runs, the process's copy
    {
        Engine first;
        EXPECT_EQ(*mode, "plain");
        mode = "first";
        {
            Engine second;
            EXPECT_EQ(*mode, "plain");
            // Edits the second engine's copy in place; the first engine's "first" must survive it.
            mode->append("+");
            EXPECT_EQ(*mode, "plain+");
        }
        EXPECT_EQ(*mode, "first");
    }
    EXPECT_EQ(*mode, "outside");
}

namespace {
// The bare minimum of a component, needed only to have something to put in an instance slot.
class Keeper : public Component {
    VANTOR_CLASS(Keeper, Component, "Test.Keeper")
};
template <class C>
void Keeper::Describe(C&) {}
}  // namespace

TEST(EngineState, AnInstanceIsSeenOnlyInItsEngineAndGoesWithItsObject) {
    Engine first;
    auto* keeper = first.scene().Create("keeper")->AddComponent<Keeper>();
    InstanceSlot<Keeper>::Set(first, keeper);
    EXPECT_EQ(InstanceSlot<Keeper>::Current(), keeper);
    {
        Engine second;
        EXPECT_EQ(InstanceSlot<Keeper>::Current(), nullptr);
    }
    EXPECT_EQ(InstanceSlot<Keeper>::Current(), keeper);
    // Nothing clears the slot by hand: the deferred destruction, carried out by the next frame,
    // has to empty it.
    first.scene().Destroy(keeper->sceneObject());
    first.Frame(0.016);
    EXPECT_EQ(InstanceSlot<Keeper>::Current(), nullptr);
}
