/*
 * Supplies the tiles' default answers: the base leaves the data untouched and unanimated, the
 * sprite tile copies its fields in.
 */
#include "engine/tilemap/tile.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void TileBase::GetTileData(Vector3Int, Tilemap*, TileData&) {}
bool TileBase::GetTileAnimationData(Vector3Int, Tilemap*, TileAnimationData&) {
    return false;
}

void Tile::GetTileData(Vector3Int, Tilemap*, TileData& data) {
    data.sprite = sprite_;
    data.color = color;
    data.transform = transform;
    data.flags = flags;
    data.colliderType = colliderType;
}

// Scale acts first, then rotation, then translation, so the offset is neither turned nor scaled.
glm::mat4 TRS(Vector3 t, Quaternion r, Vector3 s) {
    return glm::translate(glm::mat4(1), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1), s);
}

}  // namespace engine
