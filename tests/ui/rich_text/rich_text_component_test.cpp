#include "ui/rich_text/rich_text.h"

#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "common/facade.h"
#include "common/object_pool_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_file.h"
#include "resources/resource_manager.h"
#include "script/machine.h"
#include "script/register.h"
#include "script/stack.h"
#include "ui/register.h"
#include "ui/rich_text/rich_text_style.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/buttons.h"

namespace vantor {
namespace {

// Pools that hold one sprite per name; the emote sheet is not used here.
class Pools : public RichTextPoolService {
  public:
    bool HasPool(const std::string& name) const override { return pools.contains(name); }
    // Throws for a name without a pool, so a caller has to ask HasPool first.
    std::shared_ptr<engine::Object> PoolObject(const std::string& name) override { return pools.at(name); }
    void CreatePool(const std::string& name, std::int32_t, std::int32_t, std::shared_ptr<engine::Object> o) override {
        pools[name] = std::move(o);
    }
    std::map<std::string, std::shared_ptr<engine::Object>> pools;
};

// A loader that keeps every request until the test answers it.
class Loads : public RichTextAssetService {
  public:
    // Drops the callback, so a request for a whole sheet is never answered.
    void LoadAllSprites(const std::string&, bool, std::function<void(std::vector<RichTextNamedSprite>)>) override {}
    void LoadSprite(const std::string& bundle, const std::string& sprite,
                    std::function<void(std::shared_ptr<engine::Object>)> done) override {
        requests.push_back({bundle + "#" + sprite, std::move(done)});
    }
    struct Request {
        std::string what;
        std::function<void(std::shared_ptr<engine::Object>)> done;
    };
    // Requests stay listed after they are answered, so the size counts every load ever asked for.
    // That is how tests notice a second request for the same sprite.
    std::vector<Request> requests;
};

// Each call makes a new sprite, so comparing pointers tells which one an image shows.
std::shared_ptr<engine::Sprite> MakeSprite() {
    return engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(4, 4));
}

struct RichTextComponent : uitest::UiTest {
    engine::SceneObject* root = nullptr;
    RichText* text = nullptr;
    std::shared_ptr<Pools> pools = std::make_shared<Pools>();
    std::shared_ptr<Loads> loads = std::make_shared<Loads>();

    void SetUp() override {
        UiTest::SetUp();
        engine.device().screenWidth = 800;
        engine.device().screenHeight = 600;
        // The registry is shared, so its services are replaced before the text component exists
        // and can ask for a picture.
        auto registry = RichTextStyle::Instance();
        registry->m_poolMgr = pools;
        registry->m_resMgr = loads;
        root = Make("Root");
        root->AddComponent<engine::Canvas>();
        auto* rt = MakeRect("Text", {400, 200}, root->transform());
        // With a top-left pivot, local positions run right and down from the text's corner, so
        // they compare directly with line and slot positions.
        rt->SetPivot({0, 1});
        text = rt->sceneObject()->AddComponent<RichText>();
        text->SetFontSize(24);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
    }
    // Picture objects are recognised by their AssetIdentify component and come in the order of the
    // text's pictures. Call it again after a rebuild instead of keeping the pointers.
    std::vector<engine::SceneObject*> PictureObjects() const {
        std::vector<engine::SceneObject*> out;
        for (auto* c : text->sceneObject()->GetComponentsInChildren(AssetIdentify::StaticClass()))
            out.push_back(c->sceneObject());
        return out;
    }
};

TEST_F(RichTextComponent, RealGlyphsSitOnOneBaselineWithDecorationsAtTheLineBottom) {
    text->SetRichText("<ul>Ag</ul> 中文<size=40>W</size>");
    Step();
    ASSERT_EQ(text->lines().size(), 1u);
    const RichTextLine& line = text->lines()[0];
    auto font = text->font();
    // Every glyph's baseline lies |charMinY| above the line's bottom, whatever its size.
    const float bottom = line.y - line.height;
    const float baseline = bottom + std::abs(line.charMinY);
    // Counts glyph quads only. The blank between the two words has none, which is why it is absent
    // from the expected characters.
    const std::u32string shown = U"Ag中文W";
    std::size_t glyph = 0;
    for (const auto& q : line.quads) {
        if (q.type != RichTextQuadType::Normal) continue;
        // Index 4 is the "W", set to 40 by its tag. The others have the fixture's size of 24.
        const int size = glyph == 4 ? 40 : 24;
        auto info = font->GetCharacterInfo(shown[glyph], size);
        ASSERT_TRUE(info);
        EXPECT_FLOAT_EQ(q.vertices[0].position.y, baseline + static_cast<float>(info->maxY)) << glyph;
        EXPECT_FLOAT_EQ(q.vertices[3].position.y, baseline + static_cast<float>(info->minY)) << glyph;
        EXPECT_EQ(q.vertices[0].uv, info->uvTopLeft) << glyph;
        ++glyph;
    }
    EXPECT_EQ(glyph, shown.size());
    EXPECT_GE(line.charMaxY, static_cast<float>(font->GetCharacterInfo(U'W', 40)->maxY));
    // The underline spans 'A' to 'g' at the line's bottom, at least one unit thick.
    auto under = std::find_if(line.quads.begin(), line.quads.end(),
                              [](const RichTextQuad& q) { return q.type == RichTextQuadType::UnderWire; });
    ASSERT_NE(under, line.quads.end());
    // The underline's lower edge lies two units below the line's bottom.
    EXPECT_FLOAT_EQ(under->vertices[3].position.y, bottom - 2.0f);
    EXPECT_GE(under->vertices[0].position.y - under->vertices[3].position.y, 1.0f);
    // The mesh the canvas draws holds them all, with the font's texture.
    EXPECT_EQ(text->mesh().vertices.size(), line.quads.size() * 4);
    EXPECT_EQ(text->mainTexture(), font->texture().get());
}

TEST_F(RichTextComponent, PicturesFromPoolsAndLoadsKeepTheirSlotsAndAreAskedForOnce) {
    auto emote = MakeSprite();
    // The emote tag [007] is looked up as a pool of this name. Since the pool exists, the emote
    // needs no load and the icon's request is the only one.
    pools->pools["UI/TPSheetNew/Emoji/007"] = emote;
    text->SetRichText("[007]<icon=Common:gold?w=30&h=20>");
    ASSERT_EQ(loads->requests.size(), 1u);
    EXPECT_EQ(loads->requests[0].what, "UI/TPSheet/Common#gold");
    Step(2);  // the mesh, then the picture objects after the next frame's updates
    auto objects = PictureObjects();
    ASSERT_EQ(objects.size(), 2u);
    auto* pooled = objects[0]->GetComponent<engine::Image>();
    EXPECT_EQ(pooled->sprite(), emote);
    EXPECT_EQ(pooled->color().a, 1.0f);
    auto* icon = objects[1]->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite(), nullptr);
    EXPECT_EQ(icon->color().a, 0.0f);  // a transparent placeholder of the slot's size
    auto* iconRect = objects[1]->GetComponent<engine::RectTransform>();
    EXPECT_EQ(iconRect->sizeDelta(), engine::Vector2(30, 20));
    const auto& slot = text->lines()[0].pictures[1];
    EXPECT_EQ(objects[1]->transform()->localPosition(), engine::Vector3(slot.x, slot.y, 0));
    EXPECT_FLOAT_EQ(slot.x, 60.0f + 1.0f);  // after the 60-wide emote and one unit of spacing

    // The sprite arrives: the placeholder shows it, and so does every later rebuild, with no new request.
    auto gold = MakeSprite();
    // The answer is given between frames and checked without a step: the callback itself must
    // update the placeholder.
    loads->requests[0].done(gold);
    EXPECT_EQ(icon->sprite(), gold);
    EXPECT_EQ(icon->color().a, 1.0f);
    // The tag now has no size. The cache key is built from the sheet and sprite names without the
    // size, so the sprite is found again.
    text->SetRichText("<icon=Common:gold> again");
    Step(3);
    EXPECT_EQ(loads->requests.size(), 1u);
    objects = PictureObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetComponent<engine::Image>()->sprite(), gold);
    EXPECT_EQ(text->assetCache().at("iconOrRes?Common:gold").obj, gold);
    // A new slot size keeps the sprite it has.
    text->SetPreWidth(50);
    EXPECT_EQ(loads->requests.size(), 1u);
    EXPECT_EQ(text->assetCache().at("iconOrRes?Common:gold").obj, gold);
    EXPECT_EQ(text->assetCache().at("iconOrRes?Common:gold").width, 50.0f);
}

TEST_F(RichTextComponent, APictureArrivingAfterItsTextIsGoneHarmsNothing) {
    pools->pools["UI/TPSheetNew/Emoji/001"] = MakeSprite();
    // Two texts, because an object can go in two ways: by Destroy, or at once by DestroyImmediate.
    // Each has a load still open and a pooled emote on show.
    auto* other = MakeRect("Other", {400, 200}, root->transform())->sceneObject()->AddComponent<RichText>();
    text->SetRichText("<icon=Missing:none>[001]");
    other->SetRichText("<icon=Missing:other>[001]");
    Step(2);
    ASSERT_EQ(loads->requests.size(), 2u);
    engine.scene().Destroy(text->sceneObject());
    engine.scene().DestroyImmediate(other->sceneObject());
    Step();
    // Both answers arrive for components that are gone, so the callbacks must notice this before
    // they touch anything.
    for (auto& r : loads->requests) r.done(MakeSprite());
    Step();
    // No text is left under the root, and no late picture object was added there.
    EXPECT_TRUE(root->transform()->children().empty());
}

TEST_F(RichTextComponent, AutoAdaptTakesThePreferredSizeOnceTheMeshIsBuilt) {
    text->SetHorizontalOverflow(1);
    text->SetVerticalOverflow(1);
    text->SetAutoAdaptiveWidthHeight(true);
    text->SetRichText("short");
    Step(3);
    EXPECT_EQ(text->rectTransform()->sizeDelta(),
              engine::Vector2(text->richPreferredWidth(), text->richPreferredHeight()));
    EXPECT_GT(text->richPreferredWidth(), 0.0f);
    // Nothing changes after that: the mesh is not built again.
    const auto version = text->version();
    Step(3);
    EXPECT_EQ(text->version(), version);
}

TEST_F(RichTextComponent, AGlyphTextureRebuiltWhileTheTextIsHiddenReachesItsLines) {
    auto font = engine::Font::Open(engine::Font::kDefaultPath, "small");
    ASSERT_TRUE(font);
    text->SetFont(font);
    text->SetRichText("Hello");
    // Hidden before the glyph texture changes, so the text has to catch up when it is enabled
    // again.
    text->SetEnabled(false);
    const int before = font->rebuilds();
    std::u32string many;
    // 400 different characters at size 48 are more than the glyph texture has room for, which
    // forces a rebuild. The assertion below makes sure that it happened, as the test would
    // otherwise prove nothing.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) many += c;
    font->RequestCharacters(many, 48);
    ASSERT_GT(font->rebuilds(), before);
    text->SetEnabled(true);
    Step();
    const auto& q = text->lines()[0].quads[0];
    // The rebuild can move a glyph within the texture. The quad must carry the new corner of "H",
    // or it would show some other part of it.
    EXPECT_EQ(q.vertices[0].uv, font->GetCharacterInfo(U'H', 24)->uvTopLeft);
}

// A camera canvas seen by the camera tagged "GuiCamera"; taps go through the event system.
struct RichTextTap : RichTextComponent {
    std::vector<std::string> clicked;
    engine::Camera* cam = nullptr;
    void SetUp() override {
        RichTextComponent::SetUp();
        engine::EventSystem::Install(engine);
        auto* camObject = Make("UICamera");
        // The text finds its camera by this tag, not through the canvas, so the tag is needed for
        // taps to work.
        camObject->SetTag("GuiCamera");
        cam = camObject->AddComponent<engine::Camera>();
        auto* canvas = root->GetComponent<engine::Canvas>();
        canvas->renderMode = static_cast<int>(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        text->onLinkClick = [this](const std::string& arg) { clicked.push_back(arg); };
        text->SetRichText("<url=first>AB</url> <url=second>CD</url>");
        // The links' rectangles exist once the text is laid out, and the taps need them.
        Step();
    }
    // Takes the middle of the link's rectangle from the text's local space to world space and
    // then, through the camera, to the screen pixels that touches use.
    engine::Vector2 ScreenOf(const RichTextLinkRect& link) const {
        const engine::Vector3 local{(link.xMin + link.xMax) / 2, (link.yMin + link.yMax) / 2, 0};
        const engine::Vector3 s = cam->WorldToScreenPoint(text->transform()->TransformPoint(local));
        return {s.x, s.y};
    }
    void Tap(engine::Vector2 p) {
        auto& in = engine.Get<engine::InputState>();
        in.InjectTouch(0, engine::TouchPhase::Began, p);
        Step();
        in.InjectTouch(0, engine::TouchPhase::Ended, p);
        Step();
    }
};

TEST_F(RichTextTap, ATapOnALinkCallsTheScriptsWithItsArgument) {
    // A reference into the text's lines, which a new layout would replace. This test sets no other
    // text while it is in use.
    const auto& links = text->lines()[0].links;
    ASSERT_EQ(links.size(), 2u);
    // The second link is tapped first, so the recorded order shows that each tap found its own
    // link and not just the first one.
    Tap(ScreenOf(links[1]));
    Tap(ScreenOf(links[0]));
    EXPECT_EQ(clicked, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(Logged("second"));
    // Between the links, or during a drag, nothing is called.
    Tap({ScreenOf(links[0]).x + (ScreenOf(links[1]).x - ScreenOf(links[0]).x) / 2, ScreenOf(links[0]).y});
    engine::PointerEventData drag;
    // No end of the drag follows, so the text still takes itself to be dragged when the tap comes.
    // The count of 2 afterwards covers this tap and the one on the blank.
    text->OnBeginDrag(drag);
    Tap(ScreenOf(links[0]));
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(RichTextTap, WithoutTheInterfaceCameraTapsAreIgnored) {
    // Worked out before the tag is removed. The camera and canvas stay as they are, so the lost
    // tag is the only reason for the tap to fail.
    const auto at = ScreenOf(text->lines()[0].links[0]);
    engine::SceneObject::FindWithTag("GuiCamera")->SetTag("Untagged");
    Tap(at);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// The registry's services served by the real managers, found in the registry by their names.
struct RichTextManagers : uitest::UiTest {
    ObjectPoolManager* pools = nullptr;
    ResourceManager* resources = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // The base fixture's SetUp has to run first, since this object is looked up and not
        // created here.
        auto* gm = engine.scene().Find("GameManager");
        pools = gm->AddComponent<ObjectPoolManager>();
        resources = gm->AddComponent<ResourceManager>();
        ResourceSettings s;
        s.enablePakFile = false;
        s.editorMode = false;
        // This path leads nowhere, so a sprite that no pool holds cannot be loaded.
        s.relativePath = [] { return std::string("file:///nonexistent/vantor/"); };
        s.redirect = [](const std::string& p) { return p; };
        resources->Configure(s);
        // The registry looks the managers up by these exact names. Under another name it would
        // find none.
        Facade::Instance()->AddManager("ObjectPoolManager", pools);
        Facade::Instance()->AddManager("ResourceManager", resources);
    }
};

TEST_F(RichTextManagers, PooledEmotesShowAtOnceAndAMissingSheetLeavesItsPlaceholder) {
    auto emote = MakeSprite();
    pools->CreatePoolOf("UI/TPSheetNew/Emoji/005", 0, 1, script::Value(std::shared_ptr<engine::Object>(emote)));
    auto* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* text = MakeRect("Text", {400, 100}, canvas->transform())->sceneObject()->AddComponent<RichText>();
    // The emote has a pool, but the icon's sheet does not exist. With the real managers that must
    // not throw out of SetRichText.
    EXPECT_NO_THROW(text->SetRichText("[005]<icon=Nope:gem>"));
    // Ten frames give the failing load time to report, so the placeholder is checked after the
    // failure and not before it.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 30);
    std::vector<engine::Image*> images;
    for (auto* c : text->sceneObject()->GetComponentsInChildren(AssetIdentify::StaticClass()))
        images.push_back(c->sceneObject()->GetComponent<engine::Image>());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->sprite(), emote);
    EXPECT_EQ(images[1]->sprite(), nullptr);
    // The slot keeps its object, but the image stays fully transparent, so the missing picture
    // shows as a gap and not as a white box.
    EXPECT_EQ(images[1]->color().a, 0.0f);
    EXPECT_EQ(RichTextStyle::PoolManagerOf(*RichTextStyle::Instance()), pools);
    EXPECT_EQ(RichTextStyle::ResourceManagerOf(*RichTextStyle::Instance()), resources);
}

// A registry that a script makes takes the registered managers as the shared one does, and stays its own.
TEST_F(RichTextManagers, ARegistryThatAScriptMakesTakesTheManagers) {
    script::RegisterScriptClasses(engine.classes());
    RegisterUiClasses(engine.classes());
    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    // A style added to the new registry must not appear in the shared one. Asking the shared one
    // for it does not fail but gives a style with font size 0.
    ASSERT_TRUE(m.DoString(R"(
        mine = RichTextStyle()
        mine:AddStyle("own", '{"fontSize": 12}')
        assert(mine ~= RichTextStyle.Instance, "a new registry")
        assert(RichTextStyle.Instance:GetStyle("own").fontSize == 0, "its styles are its own")
    )"));
    lua_State* L = m.state();
    lua_getglobal(L, "mine");
    auto* mine = script::Stack<RichTextStyle*>::Check(L, -1, script::Site{"mine"});
    // The global "mine" still refers to the registry after the pop, so the pointer stays valid for
    // the checks below.
    lua_pop(L, 1);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetStyle("own").fontSize, 12);
    // The script never set any managers, so the new registry must have found them itself.
    EXPECT_EQ(RichTextStyle::PoolManagerOf(*mine), pools);
    EXPECT_EQ(RichTextStyle::ResourceManagerOf(*mine), resources);
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

TEST_F(RichTextComponent, SettingsAreStoredBySceneFilesAndCopiedWithClones) {
    // The scene file names its component by type, so the classes must be registered before it is
    // read.
    script::RegisterScriptClasses(engine.classes());
    RegisterUiClasses(engine.classes());
    auto objects = engine::ReadSceneObjects(engine, engine::Json::parse(R"({"objects": [{"name": "Chat",
        "components": [{"type": "RichText", "m_PreWidth": 30, "m_PreHeight": 20, "m_OffCharX": 2,
                        "m_IsNeedOutLine": true, "m_OutLineColor": [1, 0, 0, 1], "m_MaxChars": 5,
                        "fontSize": 20}]}]})"),
                                            "Scenes/Chat.json", root->transform());
    ASSERT_EQ(objects.size(), 1u);
    auto* stored = objects[0]->GetComponent<RichText>();
    ASSERT_NE(stored, nullptr);
    // Cloned before any check, so the loop puts the same questions to both: what reading stored,
    // and what copying carried over.
    auto* clone = engine::Instantiate(*objects[0], root->transform())->GetComponent<RichText>();
    for (RichText* t : {stored, clone}) {
        EXPECT_EQ(t->preWidth(), 30.0f);
        EXPECT_EQ(t->preHeight(), 20.0f);
        EXPECT_EQ(t->offCharX(), 2.0f);
        EXPECT_TRUE(t->isNeedOutLine());
        EXPECT_EQ(t->outLineColor(), (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(t->maxChars(), 5);
        // The scene data does not mention this setting, so it shows the default surviving both the
        // reading and the cloning.
        EXPECT_TRUE(t->enableRichText());
    }
    clone->SetRichText("abcdefgh");
    // The limit of 5 cuts "abcdefgh" to "abcde". The closing line feed is added on top and does
    // not count towards the limit, which also shows that the cloned value is in use.
    EXPECT_EQ(clone->parsedText(), "abcde\n");
}

}  // namespace
}  // namespace vantor
