#include "ui/rich_text/rich_text_style.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "engine/core/describe.h"

namespace vantor {
namespace {

// Keeps the prototype itself under the pool's name, so a test can compare it by identity with the
// sprite it came from. Creation also checks the sizes the registry asks for.
class FakePools : public RichTextPoolService {
  public:
    bool HasPool(const std::string& name) const override { return pools.count(name) > 0; }
    std::shared_ptr<engine::Object> PoolObject(const std::string& name) override {
        auto it = pools.find(name);
        return it == pools.end() ? nullptr : it->second;
    }
    void CreatePool(const std::string& name, std::int32_t initialSize, std::int32_t maxSize,
                    std::shared_ptr<engine::Object> prototype) override {
        EXPECT_EQ(initialSize, 0);
        EXPECT_EQ(maxSize, 1);
        pools[name] = std::move(prototype);
    }
    std::map<std::string, std::shared_ptr<engine::Object>> pools;
};

class FakeSheet : public RichTextAssetService {
  public:
    void LoadAllSprites(const std::string& bundle, bool synchronous,
                        std::function<void(std::vector<RichTextNamedSprite>)> done) override {
        EXPECT_EQ(bundle, "UI/TPSheetNew/Emoji");
        EXPECT_TRUE(synchronous);
        ++loads;
        // The callback runs before the call returns, as a synchronous load requires, so the pools
        // exist as soon as the registry's method is done.
        done(sprites);
    }
    void LoadSprite(const std::string&, const std::string&,
                    std::function<void(std::shared_ptr<engine::Object>)>) override {}
    std::vector<RichTextNamedSprite> sprites;
    int loads = 0;
};

TEST(RichTextStyle, StoresStylesByNameAndGivesDefaultsForOthers) {
    auto registry = std::make_shared<RichTextStyle>();
    registry->AddStyle("title", R"({"fontSize": 30, "bold": true, "color": "#FF0000", "extra": [1]})");
    registry->AddStyle("title", R"({"italic": true, "underLine": "?color=#00FF00", "url": "shop"})");
    auto s = registry->GetStyle("title");
    // The second record replaces the first as a whole instead of merging with it: fontSize falls
    // back from 30 to 0 because the new JSON does not name it. The unknown key extra in the first
    // record raised no error.
    EXPECT_EQ(s.fontSize, 0);
    EXPECT_FALSE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_EQ(s.underLine, "?color=#00FF00");
    EXPECT_EQ(s.url, "shop");

    auto none = registry->GetStyle("missing");
    EXPECT_EQ(none.fontSize, 0);
    EXPECT_TRUE(none.color.empty() && none.res.empty() && none.icon.empty() && none.outLine.empty());
}

TEST(RichTextStyle, RefusesMalformedRecordsAndKeepsTheStoredOne) {
    auto registry = std::make_shared<RichTextStyle>();
    registry->AddStyle("s", R"({"fontSize": 12})");
    // One input per kind of refusal: broken JSON, a top level that is no object, wrong value
    // types, a number above the 32-bit limit of 2147483647, and a fraction where an integer is
    // needed.
    for (const char* bad : {"{", "[1]", R"({"fontSize": "big"})", R"({"bold": 1})", R"({"color": 5})",
                            R"({"fontSize": 3000000000})", R"({"emote": 1.5})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(registry->AddStyle("s", bad), std::invalid_argument);
    }
    // A refused record must leave the old one untouched, so parsing has to succeed before anything
    // is stored.
    EXPECT_EQ(registry->GetStyle("s").fontSize, 12);
}

TEST(RichTextStyle, MakesOnePoolPerEmoteOfTheSheet) {
    auto registry = std::make_shared<RichTextStyle>();
    auto pools = std::make_shared<FakePools>();
    auto sheet = std::make_shared<FakeSheet>();
    auto sprite = [] { return std::make_shared<engine::Object>(); };
    sheet->sprites = {{"emoji_1", sprite()},      {"emoji_42", sprite()}, {"emoji_999", sprite()},
                      {"emoji_x", sprite()},      {"emoji_-3", sprite()}, {"emoji_1000", sprite()},
                      {"emoji_emoji_5", sprite()}};
    registry->CreatEmotesPool();  // no services yet: nothing happens
    registry->m_poolMgr = pools;
    registry->m_resMgr = sheet;
    registry->CreatEmotesPool();
    // Numbers from 1 to 999 are accepted and padded to three digits, in sheet order. The name with
    // the doubled prefix still gives 005, while x, -3 and 1000 are skipped.
    EXPECT_EQ(registry->GetAllStaEmoteNames(), R"(["001","042","005"])");
    ASSERT_EQ(pools->pools.size(), 3u);
    EXPECT_EQ(pools->pools.at("UI/TPSheetNew/Emoji/042"), sheet->sprites[1].sprite);

    registry->AddStyle("any", "{}");  // every new style loads the sheet again
    // The call made before the services were set never reached the sheet, so the count is one
    // explicit load plus one from AddStyle. Loading again adds no duplicate names.
    EXPECT_EQ(sheet->loads, 2);
    EXPECT_EQ(registry->GetAllStaEmoteNames(), R"(["001","042","005"])");
}

TEST(RichTextStyle, TheSharedInstanceStaysTheSameAndItsDescriptionCompiles) {
    EXPECT_EQ(RichTextStyle::Instance(), RichTextStyle::Instance());
    EXPECT_STREQ(RichTextStyle::StaticClass().name, "RichTextStyle");
    engine::NullReader reader;
    // No expectation follows: the point is that the description builds and runs against a reader.
    RichTextStyle::Describe(reader);
}

}  // namespace
}  // namespace vantor
