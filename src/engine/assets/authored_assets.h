#pragma once
// The asset kinds written by hand as JSON: tiles, animation clips and sprite atlases. A tile and an atlas refer to
// other assets ({"asset": NAME}) through the loader's links.
namespace engine {

class AssetTypes;
class Engine;

/// Registers Tile (".tile"), AnimationClip (".anim") and SpriteAtlas (".spriteatlas"). Tiles are made by the
/// class their file names, looked up in `engine`'s class registry.
void RegisterAuthoredAssetKinds(AssetTypes& types, Engine& engine);

}  // namespace engine
