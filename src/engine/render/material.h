/*
 * Keeps one map for each kind of property, keyed by the uniform's name, beside the shader that
 * reads them. Setters only change these maps or the shader; nothing reaches GL until Apply runs
 * for a pass. The main colour and main texture are ordinary entries named _Color and _MainTex, so
 * the shortcuts and the general setters see the same values. Describe lists the members under the
 * names they are registered by.
 */
#pragma once
// A material: a shader and its named properties (values, colours, vectors, textures), set on every pass drawn.
#include <map>
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material : public Object {
    VANTOR_CLASS(Material, Object, "Engine.Material")

  public:
    Material() : shader_(Shader::Default()) {}
    // A null shader is replaced by the default one here and in SetShader, because passCount and
    // Apply use shader_ without a check.
    explicit Material(std::shared_ptr<Shader> s) : shader_(s ? std::move(s) : Shader::Default()) {}
    /// A copy with the same shader and properties.
    static std::shared_ptr<Material> Copy(const Material& other);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::shared_ptr<Shader> shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s) { shader_ = s ? std::move(s) : Shader::Default(); }
    int passCount() const { return shader_->passCount(); }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }

    // The maps are separate, so a float and a colour of the same name can both exist, and setting
    // one does not remove the other.
    void SetFloat(const std::string& n, float v) { floats_[n] = v; }
    float GetFloat(const std::string& n) const;
    // Integers are kept as floats, so they share names with SetFloat and are exact only up to
    // 16777216 in size: 16777217 reads back as 16777216.
    void SetInt(const std::string& n, int v) { SetFloat(n, static_cast<float>(v)); }
    // The cast drops the fraction, so a float set to 2.9 reads as 2 and -2.9 as -2.
    int GetInt(const std::string& n) const { return static_cast<int>(GetFloat(n)); }
    void SetColor(const std::string& n, Color v) { colors_[n] = v; }
    Color GetColor(const std::string& n) const;
    void SetVector(const std::string& n, Vector4 v) { vectors_[n] = v; }
    Vector4 GetVector(const std::string& n) const;
    // A null texture still leaves an entry: HasProperty then returns true while GetTexture returns
    // null, and Apply treats it as missing.
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { textures_[n] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& n) const;
    bool HasProperty(const std::string& n) const;

    Color color() const { return GetColor("_Color"); }
    void SetColorMain(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    /// Binds pass `pass` with its properties; `fallback` stands for a missing _MainTex. Returns the program or 0.
    std::uint32_t Apply(int pass, Texture* fallback, const glm::mat4& mvp);
    /// The shared material for graphics and sprites that name none.
    static std::shared_ptr<Material> Default();

  private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = 3000;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    // Shared ownership keeps a texture alive while the material names it, which Apply needs for
    // the raw pointer it takes.
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

template <class C>
void Material::Describe(C& c) {
    c.template Constructor<std::shared_ptr<Shader>>();
    c.Property("name", &Material::name, &Material::SetName);
    c.Property("shader", &Material::shader, &Material::SetShader);
    // Registered with a getter alone, since the count comes from the shader.
    c.Property("passCount", &Material::passCount);
    c.Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue);
    c.Property("color", &Material::color, &Material::SetColorMain);
    c.Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture);
    c.Method("SetFloat", &Material::SetFloat);
    c.Method("GetFloat", &Material::GetFloat);
    c.Method("SetInt", &Material::SetInt);
    c.Method("GetInt", &Material::GetInt);
    c.Method("SetColor", &Material::SetColor);
    c.Method("GetColor", &Material::GetColor);
    c.Method("SetVector", &Material::SetVector);
    c.Method("GetVector", &Material::GetVector);
    c.Method("SetTexture", &Material::SetTexture);
    c.Method("GetTexture", &Material::GetTexture);
    c.Method("HasProperty", &Material::HasProperty);
}

}  // namespace engine
