/*
 * A set of static helpers for game code and scripts: paths, files, number conversion, random
 * values, scene lookups, logging and calls into Lua. They keep no state of their own; the device,
 * scene and random generator come from the running engine, and AppConst's switches steer paths and
 * logging. Conversions from script values pass through NumberOf, with a direct route for integers,
 * and scene helpers first reduce their argument with TransformOf. Lua is reached through the
 * facade's "LuaManager" entry, and its absence is tolerated.
 */
#include "common/util.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/facade.h"
#include "common/lua_host.h"
#include "common/md5.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"

namespace vantor {

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
// Lets the scene helpers take a transform, a scene object or a component alike. Null and other
// kinds of object both give null, so callers need a single test.
engine::Transform* TransformOf(engine::Object* go) {
    if (!go) return nullptr;
    if (auto* t = go->As<engine::Transform>()) return t;
    if (auto* o = go->As<engine::SceneObject>()) return o->transform();
    if (auto* c = go->As<engine::Component>()) return c->transform();
    return nullptr;
}
}  // namespace

std::string Util::DataPath() {
    auto& d = engine::Engine::Running().device();
    std::string game = Lower(AppConst::AppName);
    // Mobile is tested first, so DebugMode changes the folder only on other platforms.
    if (d.IsMobile()) return d.persistentDataPath + "/" + game + "/";
    if (AppConst::DebugMode) return d.dataPath + "/StreamingAssets/";
    // Desktops keep the resource directory in the persistent data path (a fixed drive letter suits none of them).
    return d.persistentDataPath + "/" + game + "/";
}

std::string Util::AppContentPath() {
    auto& d = engine::Engine::Running().device();
    switch (d.platform) {
        case engine::Platform::Android:
            // On Android the assets lie inside the application package, so this is a jar URL and
            // not a path that file streams can open.
            return "jar:file://" + d.dataPath + "!/assets/";
        case engine::Platform::IOS:
            return d.dataPath + "/Raw/";
        default:
            return d.dataPath + "/StreamingAssets/";
    }
}

std::string Util::GetRelativePath() {
    auto& d = engine::Engine::Running().device();
    if (d.IsEditor() && AppConst::DebugMode) {
        std::string cwd = std::filesystem::current_path().string();
        // Windows paths come with backslashes, while the rest of the result is joined with "/".
        for (auto& ch : cwd)
            if (ch == '\\') ch = '/';
        return cwd + "/Assets/StreamingAssets/";
    }
    if (d.IsMobile()) return DataPath();
    return "file://" + DataPath();
}

std::string Util::md5(const std::string& source) {
    return vantor::md5(source);
}
std::string Util::md5file(const std::string& file) {
    return vantor::md5file(file);
}

std::string Util::GetFileText(const std::string& path) {
    // Binary mode keeps the bytes as they are, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::int64_t Util::FileSize(const std::string& path) {
    // The error-code form does not throw, so a missing file and an empty one both give 0.
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(n);
}

// Outside the editor the answer is 0 without looking. In the editor, -1 means StreamingAssets is
// missing, empty or without files.txt, and -2 means the Lua folder is missing or empty; the first
// failure found decides.
int Util::CheckRuntimeFile() {
    auto& d = engine::Engine::Running().device();
    if (!d.IsEditor()) return 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path streaming = d.dataPath + "/StreamingAssets/";
    if (!fs::is_directory(streaming, ec) || fs::is_empty(streaming, ec) || !fs::exists(streaming / "files.txt", ec))
        return -1;
    fs::path bindings = AppConst::FrameworkRoot() + "/Lua";
    if (!fs::is_directory(bindings, ec) || fs::is_empty(bindings, ec)) return -2;
    return 0;
}

namespace {
double NumberOf(const script::Value& o) {
    if (auto n = o.AsNumber()) return *n;
    if (auto* s = o.AsString()) {
        std::size_t used = 0;
        // stod skips leading blanks and stops at the first character it cannot use, so the rest is
        // checked below: "12 " gives 12, but "12px" stops after two characters and throws.
        double d = std::stod(*s, &used);  // throws on text that is not a number
        while (used < s->size() && std::isspace(static_cast<unsigned char>((*s)[used]))) ++used;
        if (used != s->size()) throw std::invalid_argument("\"" + *s + "\" is not a number");
        return d;
    }
    if (auto b = o.AsBool()) return *b ? 1 : 0;
    throw std::invalid_argument("the value is not a number");
}
template <class T>
T Integer(const script::Value& o) {
    // Stored integers skip the trip through double, which is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (auto* i = std::get_if<std::int64_t>(&o.v)) {
        if (!std::in_range<T>(*i)) throw std::overflow_error("the value is out of range");
        return static_cast<T>(*i);
    }
    // So 2.5 gives 2 and 3.5 gives 4, and the text "2.5" is treated like the number.
    double d = std::nearbyint(NumberOf(o));  // the standard conversion rounds halves to even
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        throw std::overflow_error("the value is out of range");
    return static_cast<T>(d);
}
}  // namespace

std::int32_t Util::Int(const script::Value& o) {
    return Integer<std::int32_t>(o);
}
std::int64_t Util::Long(const script::Value& o) {
    return Integer<std::int64_t>(o);
}
double Util::Float(const script::Value& o) {
    float f = static_cast<float>(NumberOf(o));
    // Keeps two decimals: 3.14159 becomes 314.159, then 314, then 3.14.
    return std::nearbyint(static_cast<double>(f) * 100.0) / 100.0;
}

int Util::Random(int min, int max) {
    return engine::Engine::Running().Get<engine::Random>().Range(min, max);
}
float Util::Random(float min, float max) {
    return engine::Engine::Running().Get<engine::Random>().Range(min, max);
}
double Util::RandomFromScript(double min, double max) {
    // Whole bounds choose the integer form, even when written as 1.0, and a fraction in either
    // bound chooses the float form: (1, 5) is an integer draw, (1, 5.5) is not. The 2e9 limit
    // keeps both casts inside the range of int.
    if (min == std::floor(min) && max == std::floor(max) && std::abs(min) < 2e9 && std::abs(max) < 2e9)
        return Random(static_cast<int>(min), static_cast<int>(max));
    return Random(static_cast<float>(min), static_cast<float>(max));
}

// The part after the last underscore: "a_b_42" gives "42", "42" stays whole, and "a_" gives an
// empty text.
std::string Util::Uid(const std::string& uid) {
    auto p = uid.rfind('_');
    return p == std::string::npos ? uid : uid.substr(p + 1);
}

std::int64_t Util::GetTime() {
    using namespace std::chrono;
    // Milliseconds since 1970 by the wall clock, which can jump when the system time is changed,
    // so differences are not reliable durations.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> Util::GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                                 const std::string& custom) {
    return DataEncryptDecrypt::GetRandomString(length, useNum, useLow, useUpp, useSpe, custom);
}

// The direction from path2 to path1 in degrees from the +x axis. acos covers only 0 to 180, so the
// sign of y picks the half: (0,0) and (0,1) give v = (0,-1), an angle of 90, and a result of 270.
float Util::GetRotation(glm::vec2 path1, glm::vec2 path2) {
    glm::vec2 v = path1 - path2;
    float len = glm::length(v);
    // Points that coincide have no direction; returning here also avoids a division by zero.
    if (len < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos would give NaN, hence the clamp.
    float angle = glm::degrees(std::acos(std::clamp(v.x / len, -1.f, 1.f)));
    return v.y < 0 ? 360.f - angle : angle;
}

bool Util::IsSamePos(engine::Transform* trans, glm::vec3 pos) {
    if (!trans) return false;
    auto p = trans->position();
    // Depth is ignored, and x and y must match exactly, with no tolerance.
    return p.x == pos.x && p.y == pos.y;
}

engine::SceneObject* Util::Child(engine::Object* go, const std::string& subnode) {
    auto* t = TransformOf(go);
    if (!t) return nullptr;
    auto* found = t->Find(subnode);
    return found ? found->sceneObject() : nullptr;
}

engine::SceneObject* Util::Peer(engine::Object* go, const std::string& subnode) {
    auto* t = TransformOf(go);
    // An object at the top of the scene has no parent to search, so it has no peers.
    if (!t || !t->parent()) return nullptr;
    auto* found = t->parent()->Find(subnode);
    return found ? found->sceneObject() : nullptr;
}

void Util::ClearChild(engine::Object* go) {
    auto* t = TransformOf(go);
    if (!t) return;
    auto kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        engine::Engine::Running().scene().Destroy((*it)->sceneObject());
}

bool Util::IsPointerOverGameObject() {
    auto& e = engine::Engine::Running();
    // The hook is optional; while none is set, the pointer counts as not over the interface.
    return e.pointerOverInterface ? e.pointerOverInterface() : false;
}

bool Util::NetAvailable() {
    return engine::Engine::Running().device().reachability != engine::Reachability::NotReachable;
}
bool Util::IsWifi() {
    return engine::Engine::Running().device().reachability == engine::Reachability::ViaLocalAreaNetwork;
}

void Util::Log(const std::string& str) {
    // VerifyMode silences all three levels, errors included.
    if (!AppConst::VerifyMode) engine::GetLogger().Write(engine::LogType::Log, str);
}
void Util::LogWarning(const std::string& str) {
    if (!AppConst::VerifyMode) engine::GetLogger().Write(engine::LogType::Warning, str);
}
void Util::LogError(const std::string& str) {
    if (!AppConst::VerifyMode) engine::GetLogger().Write(engine::LogType::Error, str);
}

void Util::ClearMemory() {
    auto& e = engine::Engine::Running();
    e.unloadUnusedAssets();
    // Without a facade, or when the entry is not an ILuaHost, the Lua collection is skipped and
    // only assets are unloaded.
    if (auto* f = Facade::Instance())
        if (auto* lua = dynamic_cast<ILuaHost*>(f->Lookup("LuaManager"))) lua->LuaGC();
}

std::optional<std::vector<script::Value>> Util::CallMethod(const std::string& module, const std::string& func,
                                                           std::span<const script::Value> args) {
    auto* f = Facade::Instance();
    auto* lua = f ? dynamic_cast<ILuaHost*>(f->Lookup("LuaManager")) : nullptr;
    if (!lua) return std::nullopt;
    // Module and function travel as one dotted name: "Shop" and "Open" become "Shop.Open". nullopt
    // therefore means either no Lua host or no such function.
    return lua->CallFunction(module + "." + func, args);
}

std::optional<std::vector<script::Value>> Util::CallMethodFromScript(const std::string& module, const std::string& func,
                                                                     const script::VarArgs& args) {
    return CallMethod(module, func, args.values);
}

}  // namespace vantor
