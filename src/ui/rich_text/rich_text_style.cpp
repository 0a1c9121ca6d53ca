/*
 * Keeps named rich-text styles parsed from JSON and creates one pool for each numbered emote
 * sprite. AddStyle parses and stores a record, then starts a load of the emote sheet through the
 * asset service; its callback passes the sprites to CreatePools, which fills the pool service and
 * the list of names. Instance gives the registry owned by the running engine, while Create makes a
 * separate one. Both services must be set before an emote pool can be made.
 */
#include "ui/rich_text/rich_text_style.h"

#include "engine/core/engine.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ui/rich_text/rich_text_parser.h"
#include "ui/rich_text/rich_text_services.h"

namespace vantor {
namespace {

// An absent or null member leaves out at its default. A number out of range, such as 2147483648,
// and a fraction such as 12.5 both fall through to the throw.
void ReadInt(const nlohmann::json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // This test must come first: is_number_integer is also true for unsigned values, and a huge
    // one would wrap when read as int64. Each branch compares in its own type.
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    } else if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    }
    throw std::invalid_argument(std::string("style member \"") + key + "\" must be a 32-bit integer");
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("style member \"") + key + "\" must be true or false");
    out = it->get<bool>();
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw std::invalid_argument(std::string("style member \"") + key + "\" must be a string");
    out = it->get<std::string>();
}

// Three digits for the sheet's numbers; empty for 1000 and above.
std::string ThreeDigits(std::int32_t n) {
    if (n >= 1000) return {};
    std::string digits = std::to_string(n);
    // Pads with zeros: 7 becomes "007" and 42 becomes "042". A negative number would be padded
    // wrongly, so CreatePools filters those out first.
    if (n < 10) return "00" + digits;
    if (n < 100) return "0" + digits;
    return digits;
}

}  // namespace

namespace {
/// The running engine owns the registry, so that a fresh engine starts with no styles.
struct RichTextStyleSlot : engine::Service {
    explicit RichTextStyleSlot(engine::Engine&) {}
    std::shared_ptr<RichTextStyle> registry = std::make_shared<RichTextStyle>();
    bool connected = false;
};
}  // namespace

std::shared_ptr<RichTextStyle> RichTextStyle::Instance() {
    auto* e = engine::Engine::Current();
    if (!e) {
        // With no engine running, callers share this one registry. It gets no services here, and
        // its styles do not carry over to an engine's registry.
        static const std::shared_ptr<RichTextStyle> outside = std::make_shared<RichTextStyle>();
        return outside;
    }
    auto& slot = e->Get<RichTextStyleSlot>();
    // The services are taken once, as soon as both managers are registered.
    if (!slot.connected) slot.connected = ConnectRichTextServices(*slot.registry);
    return slot.registry;
}

std::shared_ptr<RichTextStyle> RichTextStyle::Create() {
    auto registry = std::make_shared<RichTextStyle>();
    // The result is ignored: a registry made before the managers are registered keeps its empty
    // slots, and only Instance retries, for its own registry.
    ConnectRichTextServices(*registry);
    return registry;
}

RichTextStyle::Style RichTextStyle::ParseStyle(const std::string& jsonData) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(jsonData);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::invalid_argument(std::string("style is not valid JSON: ") + e.what());
    }
    // Valid JSON such as [] or 5 would otherwise pass as an all-default style, since find on a
    // non-object finds nothing.
    if (!j.is_object()) throw std::invalid_argument("style must be a JSON object");
    // Other members are ignored, so records written for later versions still load.
    Style s;
    ReadInt(j, "fontSize", s.fontSize);
    ReadInt(j, "emote", s.emote);
    ReadString(j, "res", s.res);
    ReadString(j, "color", s.color);
    ReadString(j, "icon", s.icon);
    ReadString(j, "url", s.url);
    ReadString(j, "underLine", s.underLine);
    ReadBool(j, "bold", s.bold);
    ReadBool(j, "italic", s.italic);
    ReadString(j, "delLine", s.delLine);
    ReadString(j, "outLine", s.outLine);
    return s;
}

void RichTextStyle::AddStyle(const std::string& keyName, const std::string& jsonData) {
    // Parsing finishes before the map is touched, so a throw leaves the old entry intact. An
    // existing style is replaced whole, not merged.
    styleConfig.insert_or_assign(keyName, ParseStyle(jsonData));
    CreatEmotesPool();
}

RichTextStyle::Style RichTextStyle::GetStyle(const std::string& key) const {
    auto it = styleConfig.find(key);
    return it == styleConfig.end() ? Style{} : it->second;
}

void RichTextStyle::CreatEmotesPool() {
    if (!m_resMgr) return;
    // The sheet may arrive after this registry is gone; then there is nothing to fill.
    std::weak_ptr<Object> weak = weak_from_this();
    // The raw pointer is used only while the locked weak pointer keeps the registry alive.
    RichTextStyle* self = this;
    m_resMgr->LoadAllSprites(kEmoteBundle, true, [weak, self](std::vector<RichTextNamedSprite> sprites) {
        if (auto alive = weak.lock()) self->CreatePools(sprites);
    });
}

void RichTextStyle::CreatePools(std::span<const RichTextNamedSprite> sprites) {
    if (!m_poolMgr) return;
    for (const auto& entry : sprites) {
        std::string number = entry.name;
        // Every "emoji_" is cut out, wherever it stands, so "emoji_7" leaves "7", which becomes
        // name "007" and pool "UI/TPSheetNew/Emoji/007".
        for (std::size_t at; (at = number.find("emoji_")) != std::string::npos;) number.erase(at, 6);
        // A sprite whose name holds no emote number is not an emote: skip it, keep the others.
        auto n = ParseInt32(number);
        // Accepts 0 to 998, which also keeps ThreeDigits within the range where it returns exactly
        // three digits.
        if (!n || *n < 0 || *n > 998) continue;
        std::string name = ThreeDigits(*n);
        std::string pool = kEmotePoolPrefix + name;
        // Checked before the name is recorded, so repeated loads add no duplicates and pools made
        // elsewhere stay out of the list.
        if (m_poolMgr->HasPool(pool)) continue;
        staEmoteNames.push_back(name);
        m_poolMgr->CreatePool(pool, 0, 1, entry.sprite);
    }
}

std::string RichTextStyle::GetAllStaEmoteNames() const {
    // Names stand in order of creation; with no pools the result is "[]".
    return nlohmann::json(staEmoteNames).dump();
}

}  // namespace vantor
