#pragma once
// A sprite atlas: sprites cut from one texture, found by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteAtlas : public Object {
    VANTOR_CLASS(SpriteAtlas, Object, "Engine.SpriteAtlas")

  public:
    SpriteAtlas() = default;
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
        : name_(std::move(name)), sprites_(std::move(sprites)) {}

    const std::string& name() const { return name_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    /// The first sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    /// Every sprite, in the atlas's order.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }

  private:
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

template <class C>
void SpriteAtlas::Describe(C& c) {
    c.Property("name", &SpriteAtlas::name);
    c.Property("spriteCount", &SpriteAtlas::spriteCount);
    c.Method("GetSprite", &SpriteAtlas::GetSprite);
    c.Method("GetSprites", &SpriteAtlas::GetSprites);
}

}  // namespace engine
