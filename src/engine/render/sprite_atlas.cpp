/*
 * Looks a sprite up by scanning the list in order, passing over null entries.
 */
#include "engine/render/sprite_atlas.h"

namespace engine {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (auto& s : sprites_)
        if (s && s->name() == name) return s;
    return nullptr;
}

}  // namespace engine
