/*
 * Splits shader text into passes, builds each pass into a GL program when it is first asked for,
 * and keeps the tables that find shaders, global floats and property numbers. Construction touches
 * no GL, so text can be parsed on a loading thread; Program calls GL and needs a current context.
 * Shaders and globals belong to the running engine, whereas property numbers are shared by the
 * whole process. Programs are tied to the graphics device's generation and are rebuilt from the
 * kept text when it changes.
 */
#include "engine/render/shader.h"

#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"

namespace engine {
namespace {

// The locations match the slots that Program binds by name. The fragment stage must state a float
// precision, since GLSL ES gives it no default.
constexpr const char* kDefaultSource = R"(#pragma vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_MVP;
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = u_MVP * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
#pragma fragment
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color * _Color; }
)";

/// The running engine's shaders by name, its built-in shader and its global floats.
struct ShaderTables : Service {
    std::mutex mutex;  // shaders are made on loading threads too
    // Weak, so the table does not keep a shader alive; once the last owner lets go, Find returns
    // null for its name.
    std::map<std::string, std::weak_ptr<Shader>> named;
    std::shared_ptr<Shader> builtIn;
    std::map<std::string, float> globals;  // main thread
};

std::string WithVersion(const std::string& s) {
    // GLSL wants the version line first, so it is prepended only when the stage text does not
    // bring its own.
    if (s.find("#version") != std::string::npos) return s;
    return "#version 300 es\n" + s;
}

// Returns a shader the caller must delete, or 0 with the GL log in `error`.
GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    std::string full = WithVersion(src);
    const char* p = full.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::Shader(std::string name, const std::string& source) : name_(std::move(name)) {
    std::istringstream in(source);
    std::string line;
    ShaderPass pass;
    std::string* stage = nullptr;
    auto finish = [&] {
        if (pass.vertex.empty() && pass.fragment.empty()) return;
        if (pass.vertex.empty() || pass.fragment.empty())
            throw std::runtime_error("a pass needs both \"#pragma vertex\" and \"#pragma fragment\"");
        passes_.push_back(std::move(pass));
        // The moved-from strings must be reset before the next pass is collected in the same
        // object, which `stage` points into.
        pass = {};
    };
    while (std::getline(in, line)) {
        auto t = line.find_first_not_of(" \t");
        std::string trimmed = t == std::string::npos ? "" : line.substr(t);
        if (trimmed.rfind("#pragma vertex", 0) == 0) {
            stage = &pass.vertex;
        } else if (trimmed.rfind("#pragma fragment", 0) == 0) {
            stage = &pass.fragment;
        } else if (trimmed.rfind("#pragma pass", 0) == 0) {
            finish();
            stage = nullptr;
        } else if (stage) {
            *stage += line;
            *stage += '\n';
        }
    }
    finish();
    if (passes_.empty()) throw std::runtime_error("no shader pass found");
}

std::shared_ptr<Shader> Shader::Make(std::string name, const std::string& source) {
    auto s = std::make_shared<Shader>(std::move(name), source);
    if (auto* t = CurrentService<ShaderTables>()) {
        std::lock_guard lock(t->mutex);
        // A later shader of the same name replaces the earlier one for Find; holders of the
        // earlier one keep it.
        t->named[s->name()] = s;
    }
    return s;
}

Shader::~Shader() {
    for (auto& p : passes_)
        if (p.program && p.generation == GraphicsDevice::LiveGeneration()) glDeleteProgram(p.program);
}

std::uint32_t Shader::Program(int index) {
    if (index < 0 || index >= passCount()) return 0;
    auto& p = passes_[static_cast<std::size_t>(index)];
    // After a change of generation the old name is forgotten and an earlier failure is cleared, so
    // the pass gets a fresh attempt in the new context.
    if (p.generation != GraphicsDevice::LiveGeneration()) {
        p.program = 0;
        p.failed = false;
        p.generation = GraphicsDevice::LiveGeneration();
    }
    // A failed pass is not tried again in the same generation, which keeps a broken shader from
    // compiling and logging on each draw.
    if (p.program || p.failed) return p.program;
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, p.vertex, error);
    // Skipped when the vertex stage failed, so `error` still holds that stage's log.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, p.fragment, error) : 0;
    if (vs && fs) {
        GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // Attribute slots take effect at link time, so they must be bound before glLinkProgram.
        // Shaders without layout qualifiers thus get the same slots as the built-in one.
        glBindAttribLocation(prog, 0, "a_position");
        glBindAttribLocation(prog, 1, "a_color");
        glBindAttribLocation(prog, 2, "a_uv");
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (ok) {
            p.program = prog;
        } else {
            char log[1024] = {};
            glGetProgramInfoLog(prog, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(prog);
        }
    }
    // The stages are no longer needed once linking is over; GL keeps an attached shader until its
    // program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.program) {
        p.failed = true;
        auto nl = error.find('\n');
        // Only the first line of the log is reported; without a newline, npos makes substr take it
        // all.
        LogError("shader {}: pass {} does not build: {}", name_, index, error.substr(0, nl));
    }
    return p.program;
}

std::shared_ptr<Shader> Shader::Default() {
    auto* t = CurrentService<ShaderTables>();
    // With no engine to hold it, each call makes a separate shader.
    if (!t) return std::make_shared<Shader>("Default", kDefaultSource);
    std::lock_guard lock(t->mutex);
    if (!t->builtIn) {
        // Built directly rather than through Make, which would lock the mutex already held here.
        t->builtIn = std::make_shared<Shader>("Default", kDefaultSource);
        t->named["Default"] = t->builtIn;
    }
    return t->builtIn;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    // Answered before locking, because Default takes the same mutex. These names give the built-in
    // shader even if another was made under one of them.
    if (name == "Default" || name == "UI/Default" || name == "Sprites/Default") return Default();
    auto* t = CurrentService<ShaderTables>();
    if (!t) return nullptr;
    std::lock_guard lock(t->mutex);
    auto it = t->named.find(name);
    return it == t->named.end() ? nullptr : it->second.lock();
}

namespace {

// Property numbers are names interned for the whole process: a number never changes its name, so engines that
// share the table see the same numbers and nothing else.
struct PropertyIds {
    std::mutex mutex;
    std::map<std::string, int> ids;
    // Slot 0 is taken by the empty string, so numbers start at 1.
    std::vector<std::string> names{""};
};
PropertyIds& Ids() {
    static PropertyIds p;
    return p;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    auto& p = Ids();
    std::lock_guard lock(p.mutex);
    // The next free index is offered as the number and used only if the name is new: the first
    // name gets 1, a second 2, and asking for the first again still gives 1. Pushing the name on
    // each insertion keeps names[id] in step with ids.
    auto [it, added] = p.ids.emplace(name, static_cast<int>(p.names.size()));
    if (added) p.names.push_back(name);
    return it->second;
}

std::string Shader::PropertyName(int id) {
    auto& p = Ids();
    std::lock_guard lock(p.mutex);
    return id > 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<std::size_t>(id)] : std::string();
}

void Shader::SetGlobalFloat(const std::string& name, float value) {
    auto* t = CurrentService<ShaderTables>();
    if (t && !name.empty()) t->globals[name] = value;
}

float Shader::GetGlobalFloat(const std::string& name) {
    auto* t = CurrentService<ShaderTables>();
    if (!t) return 0.f;
    auto it = t->globals.find(name);
    // A float that was never set reads as 0.
    return it == t->globals.end() ? 0.f : it->second;
}

const std::map<std::string, float>& Shader::globalFloats() {
    // Gives the returned reference something lasting to point to when no engine runs.
    static const std::map<std::string, float> none;
    auto* t = CurrentService<ShaderTables>();
    return t ? t->globals : none;
}

}  // namespace engine
