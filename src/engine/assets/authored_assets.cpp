/*
 * Turns JSON text into tiles, animation clips and sprite atlases. Each decoder parses the bytes
 * into an object, reads the members through the stored-value readers and throws on the first
 * fault; faults inside a list carry a path such as curves[0].keys[2].time. References to other
 * assets go through the links that the caller passes in. Clips and atlases refuse unknown members
 * themselves, while a tile hands every member except its type to the stored-field reader.
 */
#include "engine/assets/authored_assets.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/assets/asset_types.h"
#include "engine/core/class_registry.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/stored_field_reader.h"
#include "engine/tilemap/tile.h"

namespace engine {
namespace {

// `what` opens the message when the top-level value is not an object, as in "a tile is a JSON
// object".
Json Parse(std::span<const std::uint8_t> bytes, const char* what) {
    Json j;
    try {
        j = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(fmt::format("not JSON: {}", e.what()));
    }
    if (!j.is_object()) throw std::runtime_error(fmt::format("{} is a JSON object", what));
    return j;
}

// Refuses members that the form does not have, so that a misspelt one is not silently dropped.
void OnlyMembers(const Json& j, std::initializer_list<const char*> known, const std::string& where) {
    // `where` is empty at the top level and otherwise ends in a dot, so a message reads:
    // curves[0].unknown member "pth".
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            throw std::runtime_error(fmt::format("{}unknown member \"{}\"", where, key));
    }
}

// A member read by its stored-value reader; the error names it.
template <class T>
void Read(const Json& j, const char* key, T& out, LoadContext& links, const std::string& where) {
    // An absent member leaves `out` untouched, so callers put the default there before the call.
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        StoreValue<T>::Read(*it, out, links);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}{}: {}", where, key, e.what()));
    }
}

// Tests only that the member is present. A null or a value of the wrong type is left to the
// reader.
template <class T>
void ReadRequired(const Json& j, const char* key, T& out, LoadContext& links, const std::string& where) {
    if (!j.contains(key)) throw std::runtime_error(fmt::format("{}{} is missing", where, key));
    Read(j, key, out, links, where);
}

// {"type": CLASS, FIELD: VALUE...}: a tile of that class (the engine's sprite tile when no type is given) with its
// stored fields set, as a component's are in a scene file.
std::shared_ptr<Object> DecodeTile(Engine& engine, std::span<const std::uint8_t> bytes, LoadContext& links) {
    Json j = Parse(bytes, "a tile");
    const ClassInfo* cls = &Tile::StaticClass();
    if (auto t = j.find("type"); t != j.end()) {
        if (!t->is_string()) throw std::runtime_error("type: a class name expected");
        cls = engine.classes().Find(t->get<std::string>());
        if (!cls) throw std::runtime_error(fmt::format("type: no class \"{}\"", t->get<std::string>()));
        // A class with no make function is refused along with classes that are not tiles, because
        // make is called just below.
        if (!cls->IsA(Tile::StaticClass()) || !cls->make)
            throw std::runtime_error(fmt::format("type: \"{}\" is not a tile", cls->name));
    }
    auto tile = cls->make();
    // "type" chose the class and is not a field of it, so it is skipped here.
    for (auto& [key, v] : j.items())
        if (key != "type") ReadStoredField(*tile, key, v, links);
    return tile;
}

// {"length": SECONDS, "loop": BOOL, "curves": [{"path": P, "property": NAME, "keys": [{"time", "value",
// "inTangent", "outTangent"}...]}...]}. The length defaults to the time of the last key.
std::shared_ptr<Object> DecodeAnimationClip(std::span<const std::uint8_t> bytes, const std::string& name,
                                            LoadContext& links) {
    // The properties a clip may drive, matched exactly and with case. Any other name fails the
    // load.
    static const std::set<std::string> kProperties = {
        "active",       "localPosition.x", "localPosition.y",    "localPosition.z",    "localScale.x",
        "localScale.y", "localScale.z",    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    Json j = Parse(bytes, "an animation clip");
    OnlyMembers(j, {"length", "loop", "curves"}, "");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    Read(j, "loop", clip->loop, links, "");
    // Starts at 0, so a clip without curves gets length 0 unless the file states one.
    float last = 0;
    if (auto curves = j.find("curves"); curves != j.end()) {
        if (!curves->is_array()) throw std::runtime_error("curves: an array expected");
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const Json& c = (*curves)[i];
            std::string where = fmt::format("curves[{}].", i);
            // Cuts the trailing dot from the prefix, so "curves[2]." is reported as "curves[2]: an
            // object expected".
            if (!c.is_object()) throw std::runtime_error(where.substr(0, where.size() - 1) + ": an object expected");
            OnlyMembers(c, {"path", "property", "keys"}, where);
            ClipBinding b;
            // The path is optional and keeps the binding's own default when absent, whereas the
            // property must be given.
            Read(c, "path", b.path, links, where);
            ReadRequired(c, "property", b.property, links, where);
            if (!kProperties.count(b.property))
                throw std::runtime_error(fmt::format("{}property: a clip cannot drive \"{}\"", where, b.property));
            std::vector<Keyframe> keys;
            auto k = c.find("keys");
            // An empty array is refused as well, so each curve built below has at least one key.
            if (k == c.end() || !k->is_array() || k->empty())
                throw std::runtime_error(where + "keys: an array of at least one key expected");
            for (std::size_t n = 0; n < k->size(); ++n) {
                const Json& key = (*k)[n];
                std::string at = fmt::format("{}keys[{}].", where, n);
                if (!key.is_object()) throw std::runtime_error(at.substr(0, at.size() - 1) + ": an object expected");
                OnlyMembers(key, {"time", "value", "inTangent", "outTangent"}, at);
                Keyframe f;
                ReadRequired(key, "time", f.time, links, at);
                ReadRequired(key, "value", f.value, links, at);
                Read(key, "inTangent", f.inTangent, links, at);
                Read(key, "outTangent", f.outTangent, links, at);
                // Takes the largest time over all curves rather than the final key's, since the
                // order of keys is not checked here.
                last = std::max(last, f.time);
                keys.push_back(f);
            }
            b.curve = std::make_shared<AnimationCurve>(std::move(keys));
            clip->bindings.push_back(std::move(b));
        }
    }
    // Set before the read so that it serves as the default: keys ending at 1.0 and 2.5 give 2.5,
    // and a "length" of 4 replaces it. A stated length may also be shorter than the last key.
    clip->length = last;
    Read(j, "length", clip->length, links, "");
    if (clip->length < 0) throw std::runtime_error("length: a clip cannot be shorter than 0 seconds");
    return clip;
}

// {"texture": {"asset": NAME}, "sprites": [{"name", "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit",
// "border": [left, bottom, right, top]}...]}. Rectangles are in texture pixels from the bottom left and must lie
// inside the texture; sprite names are unique.
std::shared_ptr<Object> DecodeSpriteAtlas(std::span<const std::uint8_t> bytes, const std::string& name,
                                          LoadContext& links) {
    Json j = Parse(bytes, "a sprite atlas");
    OnlyMembers(j, {"texture", "sprites"}, "");
    std::shared_ptr<Texture2D> texture;
    // Read before the sprites, because their rectangles are checked against its size. The null
    // test that follows covers a member that is present but yields no texture.
    ReadRequired(j, "texture", texture, links, "");
    if (!texture) throw std::runtime_error("texture: an {\"asset\": NAME} expected");
    auto list = j.find("sprites");
    if (list == j.end() || !list->is_array()) throw std::runtime_error("sprites: an array expected");
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& s = (*list)[i];
        std::string where = fmt::format("sprites[{}].", i);
        if (!s.is_object()) throw std::runtime_error(where.substr(0, where.size() - 1) + ": an object expected");
        OnlyMembers(s, {"name", "rect", "pivot", "pixelsPerUnit", "border"}, where);
        std::string spriteName;
        Rect rect;
        // Defaults for members the file leaves out: the pivot at the centre, 100 pixels per unit
        // and no border.
        Vector2 pivot{0.5f, 0.5f};
        float ppu = 100;
        Vector4 border{0};
        ReadRequired(s, "name", spriteName, links, where);
        ReadRequired(s, "rect", rect, links, where);
        Read(s, "pivot", pivot, links, where);
        Read(s, "pixelsPerUnit", ppu, links, where);
        Read(s, "border", border, links, where);
        // insert reports false for a name already in the set, so one test finds duplicates while
        // the names are collected.
        if (spriteName.empty() || !names.insert(spriteName).second)
            throw std::runtime_error(fmt::format("{}name: \"{}\" is empty or named twice", where, spriteName));
        // Edges may touch the texture's border: in a 64 pixel wide texture, x 48 with width 16
        // reaches 64 and passes, while x 49 reaches 65 and throws. Negating the whole condition
        // also refuses NaN, for which every comparison is false.
        if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= w &&
              rect.y + rect.height <= h)) {
            throw std::runtime_error(
                fmt::format("{}rect: not inside the {}×{} texture \"{}\"", where, w, h, texture->name()));
        }
        if (!(ppu > 0)) throw std::runtime_error(where + "pixelsPerUnit: must be above 0");
        if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0))
            throw std::runtime_error(where + "border: must not be negative");
        // Every sprite of the atlas is created on the same shared texture.
        auto sprite = Sprite::Create(texture, rect, pivot, ppu, border);
        sprite->SetName(spriteName);
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(name, std::move(sprites));
}

}  // namespace

// The tile decoder keeps a reference to the engine for its class lookups, so the engine must
// outlive the registered kind. Its lambda also ignores the asset name, which a tile is not given.
// The other two decoders already have the form that takes links and are registered directly.
void RegisterAuthoredAssetKinds(AssetTypes& types, Engine& engine) {
    types.Register({"Tile", &Tile::StaticClass(),
                    [&engine](std::span<const std::uint8_t> b, const std::string&, LoadContext& links) {
                        return DecodeTile(engine, b, links);
                    }},
                   {".tile"});
    types.Register({"AnimationClip", &AnimationClip::StaticClass(), DecodeAnimationClip}, {".anim"});
    types.Register({"SpriteAtlas", &SpriteAtlas::StaticClass(), DecodeSpriteAtlas}, {".spriteatlas"});
}

}  // namespace engine
