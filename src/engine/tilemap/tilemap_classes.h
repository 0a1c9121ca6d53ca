#pragma once
namespace engine {
class ClassRegistry;
/// Registers the grid, tile-map and sized-sprite classes.
void RegisterTilemapClasses(ClassRegistry& r);
}  // namespace engine
