#pragma once
// Registration of the picture, input and sound classes.
namespace engine {
class ClassRegistry;
/// Registers the drawing, canvas, input and sound classes.
void RegisterMediaClasses(ClassRegistry& r);
}  // namespace engine
