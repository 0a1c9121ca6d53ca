/*
 * Builds sprites from a texture and a pixel rectangle, and turns that rectangle into texture
 * coordinates.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    // The name must be read before the next line moves the texture away.
    if (texture) s->name_ = texture->name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero or negative values become 100, so sizes can be divided by it.
    s->ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.f,
           texture ? static_cast<float>(texture->height()) : 0.f};
    return Create(std::move(texture), r, {0.5f, 0.5f});
}

Vector4 Sprite::uv() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // A rectangle at (64, 0) of 64 by 32 pixels in a 256 by 128 texture gives (0.25, 0, 0.5,
    // 0.25).
    return {rect_.x / w, rect_.y / h, rect_.xMax() / w, rect_.yMax() / h};
}

}  // namespace engine
