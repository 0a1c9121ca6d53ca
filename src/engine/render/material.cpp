/*
 * Stores shader properties by name and sends them to the GL program when a pass is drawn. The
 * getters return a neutral value for an unset name, and Apply relies on that for _Color. Apply
 * chooses the program first, because uniform locations belong to it, then sets the main texture,
 * the tint, the global floats and the material's own values. A uniform the program lacks is
 * skipped, so a material may hold more than its shader reads.
 */
#include "engine/render/material.h"

#include <glm/gtc/type_ptr.hpp>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/render/gl.h"

namespace engine {

// The property maps are copied, so a later set on one material leaves the other alone, but both
// share the shader and the texture objects.
std::shared_ptr<Material> Material::Copy(const Material& o) {
    auto m = std::make_shared<Material>(o.shader_);
    m->name_ = o.name_;
    m->renderQueue_ = o.renderQueue_;
    m->floats_ = o.floats_;
    m->colors_ = o.colors_;
    m->vectors_ = o.vectors_;
    m->textures_ = o.textures_;
    return m;
}

float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.f : it->second;
}
Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}
Vector4 Material::GetVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vector4(0) : it->second;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}
bool Material::HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n);
}

namespace {
// The material is made on first use under the mutex, so threads that ask at once get the same one.
struct DefaultMaterial : Service {
    std::mutex mutex;
    std::shared_ptr<Material> material;
};
std::shared_ptr<Material> MakeDefault() {
    auto d = std::make_shared<Material>();
    d->SetName("Default");
    return d;
}
}  // namespace

std::shared_ptr<Material> Material::Default() {
    auto* slot = CurrentService<DefaultMaterial>();
    // With no service to keep it in, each call makes a separate material.
    if (!slot) return MakeDefault();
    std::lock_guard lock(slot->mutex);
    if (!slot->material) slot->material = MakeDefault();
    return slot->material;
}

std::uint32_t Material::Apply(int pass, Texture* fallback, const glm::mat4& mvp) {
    GLuint prog = shader_->Program(pass);
    if (!prog) prog = Shader::Default()->Program(0);  // a broken shader draws as the default one
    // A return of 0 means that no program was bound and no uniform was set.
    if (!prog) return 0;
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "u_MVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    int unit = 0;
    Texture* main = mainTexture().get();
    if (!main) main = fallback;
    if (main) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, main->Bind());
        glUniform1i(glGetUniformLocation(prog, "_MainTex"), 0);
        unit = 1;
    }
    Color mc = GetColor("_Color");
    glUniform4f(glGetUniformLocation(prog, "_Color"), mc.r, mc.g, mc.b, mc.a);
    // A global is sent only when the material has no float of that name, so the material's own
    // value wins.
    for (auto& [n, v] : Shader::globalFloats()) {
        if (!floats_.count(n))
            if (GLint loc = glGetUniformLocation(prog, n.c_str()); loc >= 0) glUniform1f(loc, v);
    }
    for (auto& [n, v] : floats_)
        if (GLint loc = glGetUniformLocation(prog, n.c_str()); loc >= 0) glUniform1f(loc, v);
    for (auto& [n, v] : colors_) {
        // _Color was already sent above, as white when unset.
        if (GLint loc = glGetUniformLocation(prog, n.c_str()); loc >= 0 && n != "_Color")
            glUniform4f(loc, v.r, v.g, v.b, v.a);
    }
    for (auto& [n, v] : vectors_)
        if (GLint loc = glGetUniformLocation(prog, n.c_str()); loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
    for (auto& [n, t] : textures_) {
        if (n == "_MainTex" || !t) continue;
        GLint loc = glGetUniformLocation(prog, n.c_str());
        if (loc < 0) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, t->Bind());
        glUniform1i(loc, unit++);
    }
    // The loop may leave a higher unit active, and glBindTexture acts on the active one, so unit 0
    // is selected again.
    glActiveTexture(GL_TEXTURE0);
    return prog;
}

}  // namespace engine
