#pragma once
// Shaders of GLSL ES 3.00 text. One text holds one or more passes; in each pass the lines after "#pragma vertex"
// are the vertex stage and those after "#pragma fragment" the fragment stage; "#pragma pass" starts the next pass.
// The vertex stage reads a_position, a_color and a_uv and the matrix u_MVP; textures and values are the
// material's named properties (_MainTex, _Color, ...).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace engine {

struct ShaderPass {
    std::string vertex, fragment;
    std::uint32_t program = 0;
    std::uint64_t generation = 0;
    bool failed = false;
};

class Shader : public Object {
    VANTOR_CLASS(Shader, Object, "Engine.Shader")

  public:
    Shader() = default;
    /// Splits `source` into passes; throws when a pass lacks a stage.
    Shader(std::string name, const std::string& source);
    ~Shader() override;
    /// Makes a shader and remembers it for Find in the running engine.
    static std::shared_ptr<Shader> Make(std::string name, const std::string& source);
    const std::string& name() const { return name_; }
    int passCount() const { return static_cast<int>(passes_.size()); }
    /// The linked program of a pass (0 when it failed to build: one error line names the shader).
    std::uint32_t Program(int pass);
    /// The running engine's built-in shader: texture × vertex colour × _Color.
    static std::shared_ptr<Shader> Default();
    /// Looks a shader up by name among those the running engine made so far (scripts' Shader.Find).
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// A number that stands for a property name (the same name gives the same number in one run).
    static int PropertyToID(const std::string& name);
    /// The name of a property number ("" when it was never made).
    static std::string PropertyName(int id);
    /// A float every shader of the running engine reads when its material does not set it.
    static void SetGlobalFloat(const std::string& name, float value);
    static float GetGlobalFloat(const std::string& name);
    /// The global floats (main thread).
    static const std::map<std::string, float>& globalFloats();

  private:
    std::string name_;
    std::vector<ShaderPass> passes_;
};

template <class C>
void Shader::Describe(C& c) {
    c.Property("name", &Shader::name);
    c.Property("passCount", &Shader::passCount);
    c.Static("Find", &Shader::Find);
    c.Static("PropertyToID", &Shader::PropertyToID);
    c.Static("SetGlobalFloat", &Shader::SetGlobalFloat);
    c.Static("GetGlobalFloat", &Shader::GetGlobalFloat);
}

}  // namespace engine
