#pragma once
// The process-wide registry of named rich-text styles and of the emote pools, shared by the scripts and every rich
// text. Styles are JSON records that the style tag applies; the emote pools let a rich text find an emote picture
// by its three-digit name without loading anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace vantor {

class ObjectPoolManager;
class ResourceManager;

/// The object-pool service that holds the emote pools (the pool manager implements it).
class RichTextPoolService {
  public:
    virtual ~RichTextPoolService() = default;
    /// Whether a pool of that name exists.
    virtual bool HasPool(const std::string& name) const = 0;
    /// The pooled object of that pool (for an emote pool, the sprite), or null.
    virtual std::shared_ptr<engine::Object> PoolObject(const std::string& name) = 0;
    /// Creates a pool whose instances are `prototype`.
    virtual void CreatePool(const std::string& name, std::int32_t initialSize, std::int32_t maxSize,
                            std::shared_ptr<engine::Object> prototype) = 0;
};

/// A sprite of a bundle with its name.
struct RichTextNamedSprite {
    std::string name;
    std::shared_ptr<engine::Object> sprite;
};

/// The asset service that loads the emote sheet and single pictures (the resource manager implements it).
class RichTextAssetService {
  public:
    virtual ~RichTextAssetService() = default;
    /// Loads every sprite of `bundle`; `done` runs on the main thread, at once when `synchronous` is set.
    virtual void LoadAllSprites(const std::string& bundle, bool synchronous,
                                std::function<void(std::vector<RichTextNamedSprite>)> done) = 0;
    /// Loads one sprite; `done` gets it, or null, on the main thread.
    virtual void LoadSprite(const std::string& bundle, const std::string& sprite,
                            std::function<void(std::shared_ptr<engine::Object>)> done) = 0;
};

class RichTextStyle : public engine::Object {
    VANTOR_CLASS(RichTextStyle, engine::Object, "RichTextStyle")
  public:
    /// One named style; every member is optional in its JSON form and keeps its default when absent.
    struct Style {
        std::int32_t fontSize = 0;
        std::int32_t emote = 0;
        std::string res;
        std::string color;
        std::string icon;
        std::string url;
        std::string underLine;
        bool bold = false;
        bool italic = false;
        std::string delLine;
        std::string outLine;

        template <class C>
        static void Describe(C& c) {
            c.Field("fontSize", &Style::fontSize);
            c.Field("emote", &Style::emote);
            c.Field("res", &Style::res);
            c.Field("color", &Style::color);
            c.Field("icon", &Style::icon);
            c.Field("url", &Style::url);
            c.Field("underLine", &Style::underLine);
            c.Field("bold", &Style::bold);
            c.Field("italic", &Style::italic);
            c.Field("delLine", &Style::delLine);
            c.Field("outLine", &Style::outLine);
        }
    };

    /// Bundle holding the emote sheet.
    static constexpr const char* kEmoteBundle = "UI/TPSheetNew/Emoji";
    /// Prefix of the emote pools' names, followed by three digits.
    static constexpr const char* kEmotePoolPrefix = "UI/TPSheetNew/Emoji/";

    RichTextStyle() = default;

    /// The shared registry, made on first use.
    static std::shared_ptr<RichTextStyle> Instance();
    /// A further registry, as the scripts make one: it takes the registered managers at once, as the shared one
    /// does.
    static std::shared_ptr<RichTextStyle> Create();

    /// Reads `jsonData` into a style stored under `keyName`, then loads the emote pools again. Throws
    /// std::invalid_argument on malformed JSON or a member of the wrong type; nothing is stored then.
    void AddStyle(const std::string& keyName, const std::string& jsonData);
    /// The style of that name, or an all-default style when none is registered.
    Style GetStyle(const std::string& key) const;
    /// Loads the emote sheet and creates a pool for each emote that has none yet.
    void CreatEmotesPool();
    /// The three-digit names of the pools this registry made, as a JSON array.
    std::string GetAllStaEmoteNames() const;

    /// Reads a style record; throws std::invalid_argument as AddStyle does.
    static Style ParseStyle(const std::string& jsonData);

    /// The pool service; set once the pool manager is registered.
    std::shared_ptr<RichTextPoolService> m_poolMgr;
    /// The asset service; set once the resource manager is registered.
    std::shared_ptr<RichTextAssetService> m_resMgr;

    // The managers behind the two services, as the scripts see them.
    static ObjectPoolManager* PoolManagerOf(RichTextStyle& r);
    static void SetPoolManager(RichTextStyle& r, ObjectPoolManager* mgr);
    static ResourceManager* ResourceManagerOf(RichTextStyle& r);
    static void SetResourceManager(RichTextStyle& r, ResourceManager* mgr);

  private:
    void CreatePools(std::span<const RichTextNamedSprite> sprites);

    std::unordered_map<std::string, Style> styleConfig;
    std::vector<std::string> staEmoteNames;
};

template <class C>
void RichTextStyle::Describe(C& c) {
    c.Factory(&RichTextStyle::Create);
    c.StaticProperty("Instance", &RichTextStyle::Instance);
    c.Method("GetStyle", &RichTextStyle::GetStyle);
    c.Method("AddStyle", &RichTextStyle::AddStyle);
    c.Method("CreatEmotesPool", &RichTextStyle::CreatEmotesPool);
    c.Method("GetAllStaEmoteNames", &RichTextStyle::GetAllStaEmoteNames);
    c.Property("m_poolMgr", &RichTextStyle::PoolManagerOf, &RichTextStyle::SetPoolManager);
    c.Property("m_resMgr", &RichTextStyle::ResourceManagerOf, &RichTextStyle::SetResourceManager);
}

}  // namespace vantor

// A style crosses to the scripts as a table of its members.
namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::RichTextStyle::Style> : std::true_type {};
}  // namespace script
