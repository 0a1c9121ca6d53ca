#pragma once
namespace engine {
class ClassRegistry;
}
namespace vantor {
/// Registers the world map's classes for scene files and scripts.
void RegisterWorldClasses(engine::ClassRegistry& r);
}  // namespace vantor
