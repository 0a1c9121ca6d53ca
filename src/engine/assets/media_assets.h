#pragma once
// The asset kinds of pictures, sprites, shaders, fonts, sounds and materials, under the names loaders ask for.
namespace engine {

class AssetTypes;

/// Registers Texture, Sprite, Shader, Font, AudioClip and Material (and "Prefab" for templates).
void RegisterMediaAssetKinds(AssetTypes& types);

}  // namespace engine
