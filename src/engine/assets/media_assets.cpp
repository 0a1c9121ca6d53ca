/*
 * Fills an asset-type registry with the media kinds, pairing a kind name and class with a decoder
 * from raw bytes to an object and a list of file extensions. Pictures, shaders, fonts and sounds
 * go straight to their class's own factory, a sprite is built from a decoded texture, and
 * materials are read from JSON here. A material looks its shader up by name, so that shader has to
 * exist before the material is decoded. Prefab is added only when a Template kind is already
 * registered.
 */
#include "engine/assets/media_assets.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Alpha defaults to 1, so [1, 0, 0] reads as opaque red; entries past the fourth are ignored. An
// entry that is not a number makes the JSON library throw.
Color ReadColor(const Json& j) {
    if (!j.is_array() || j.size() < 3) throw std::runtime_error("a colour is an array of 3 or 4 numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
}

// A material file is JSON: {"shader": name, "renderQueue": n, "floats": {name: n}, "colors": {name: [r, g, b, a]},
// "vectors": {name: [x, y, z, w]}}. The shader is one made before (a shader asset or a built-in one).
std::shared_ptr<Object> DecodeMaterial(std::span<const std::uint8_t> bytes, const std::string& name) {
    Json j = Json::parse(bytes.begin(), bytes.end());
    if (!j.is_object()) throw std::runtime_error("a material is a JSON object");
    std::shared_ptr<Shader> shader;
    // Without a "shader" key the material is still made, with a null shader; a name that is not
    // found throws instead.
    if (auto s = j.find("shader"); s != j.end()) {
        shader = Shader::Find(s->get<std::string>());
        if (!shader) throw std::runtime_error("no shader named " + s->get<std::string>());
    }
    auto m = std::make_shared<Material>(shader);
    m->SetName(name);
    if (auto q = j.find("renderQueue"); q != j.end()) m->SetRenderQueue(q->get<int>());
    if (auto f = j.find("floats"); f != j.end())
        for (auto& [k, v] : f->items()) m->SetFloat(k, v.get<float>());
    if (auto c = j.find("colors"); c != j.end())
        for (auto& [k, v] : c->items()) m->SetColor(k, ReadColor(v));
    // Vectors share the colour reader, so they too need at least three numbers and a missing w
    // becomes 1: [2, 3, 4] is stored as (2, 3, 4, 1).
    if (auto c = j.find("vectors"); c != j.end()) {
        for (auto& [k, v] : c->items()) {
            Color x = ReadColor(v);
            m->SetVector(k, {x.r, x.g, x.b, x.a});
        }
    }
    return m;
}

}  // namespace

void RegisterMediaAssetKinds(AssetTypes& types) {
    types.Register({"Texture", &Texture2D::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                        return Texture2D::Decode(b, name);
                    }},
                   {".png", ".jpg", ".jpeg"});
    // The extension list is empty because the picture extensions are listed under Texture; the
    // sprite's decoder reads the same picture data.
    types.Register({"Sprite", &Sprite::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                        auto s = Sprite::FromTexture(Texture2D::Decode(b, name));
                        s->SetName(name);
                        return s;
                    }},
                   {});
    types.Register({"Shader", &Shader::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                        return Shader::Make(name, std::string(b.begin(), b.end()));
                    }},
                   {".shader", ".glsl"});
    types.Register({"Font", &Font::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                        return Font::Decode(b, name);
                    }},
                   {".ttf", ".ttc", ".otf"});
    types.Register({"AudioClip", &AudioClip::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                        return AudioClip::Decode(b, name);
                    }},
                   {".wav", ".ogg"});
    types.Register({"Material", &Material::StaticClass(), DecodeMaterial}, {".mat"});
    if (const AssetKind* t = types.ByName("Template")) {
        // Working on a copy leaves the Template entry as it was; the new kind differs only in name
        // and extension.
        AssetKind prefab = *t;
        prefab.name = "Prefab";
        types.Register(std::move(prefab), {".prefab"});
    }
}

}  // namespace engine
