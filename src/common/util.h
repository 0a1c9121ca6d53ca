#pragma once
// Small services for the host and the scripts: the three resource locations, digests, conversions, time, random
// values, child lookups, logging that verify mode silences, the pointer-over-interface test, network state, memory
// clean-up, and the one way host code calls a Lua function by module and function name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/describe.h"
#include "engine/scene/transform.h"
#include "script/function.h"

namespace vantor {

class Util {
    VANTOR_STATIC_CLASS(Util, "Util")

  public:
    /// The writable resource directory; always ends with "/".
    static std::string DataPath();
    /// The packaged resources delivered inside the application.
    static std::string AppContentPath();
    /// The base location for loading resources.
    static std::string GetRelativePath();

    static std::string md5(const std::string& source);
    /// Throws "md5file() fail, error:" + the reason.
    static std::string md5file(const std::string& file);
    static std::string GetFileText(const std::string& path);
    /// The length in bytes, or 0 when the file does not exist.
    static std::int64_t FileSize(const std::string& path);
    static int CheckRuntimeFile();

    static std::int32_t Int(const script::Value& o);
    static std::int64_t Long(const script::Value& o);
    /// A 32-bit float rounded to 2 decimals, halves to even.
    static double Float(const script::Value& o);
    static int Random(int min, int max);
    static float Random(float min, float max);
    static std::string Uid(const std::string& uid);
    /// Milliseconds since 1970-01-01 UTC.
    static std::int64_t GetTime();
    static std::optional<std::string> GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                                      const std::string& custom);
    /// Degrees between +x and path1 − path2, in [0, 360).
    static float GetRotation(glm::vec2 path1, glm::vec2 path2);
    static bool IsSamePos(engine::Transform* trans, glm::vec3 pos);

    static engine::SceneObject* Child(engine::Object* go, const std::string& subnode);
    static engine::SceneObject* Peer(engine::Object* go, const std::string& subnode);
    static void ClearChild(engine::Object* go);
    static bool IsPointerOverGameObject();

    static bool NetAvailable();
    static bool IsWifi();
    static bool CheckEnvironment() { return true; }
    static void Log(const std::string& str);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);
    static void ClearMemory();

    /// Calls the Lua function module.func with the arguments; null (nullopt) when the Lua manager or the function
    /// is missing.
    static std::optional<std::vector<script::Value>> CallMethod(const std::string& module, const std::string& func,
                                                                std::span<const script::Value> args = {});
    /// The same for scripts: any number of arguments, the function's results.
    static std::optional<std::vector<script::Value>> CallMethodFromScript(const std::string& module,
                                                                          const std::string& func,
                                                                          const script::VarArgs& args);
    /// Scripts' Random: whole-number bounds take the integer range, others the float range.
    static double RandomFromScript(double min, double max);
};

template <class C>
void Util::Describe(C& c) {
    c.StaticProperty("DataPath", &Util::DataPath);
    c.Static("AppContentPath", &Util::AppContentPath);
    c.Static("GetRelativePath", &Util::GetRelativePath);
    c.Static("md5", &Util::md5);
    c.Static("md5file", &Util::md5file);
    c.Static("GetFileText", &Util::GetFileText);
    c.Static("FileSize", &Util::FileSize);
    c.Static("CheckRuntimeFile", &Util::CheckRuntimeFile);
    c.Static("Int", &Util::Int);
    c.Static("Long", &Util::Long);
    c.Static("Float", &Util::Float);
    c.Static("Random", &Util::RandomFromScript);
    c.Static("Uid", &Util::Uid);
    c.Static("GetTime", &Util::GetTime);
    c.Static("GetRandomString", &Util::GetRandomString);
    c.Static("GetRotation", &Util::GetRotation);
    c.Static("IsSamePos", &Util::IsSamePos);
    c.Static("Child", &Util::Child);
    c.Static("Peer", &Util::Peer);
    c.Static("ClearChild", &Util::ClearChild);
    c.Static("IsPointerOverGameObject", &Util::IsPointerOverGameObject);
    c.StaticProperty("NetAvailable", &Util::NetAvailable);
    c.StaticProperty("IsWifi", &Util::IsWifi);
    c.Static("CheckEnvironment", &Util::CheckEnvironment);
    c.Static("Log", &Util::Log);
    c.Static("LogWarning", &Util::LogWarning);
    c.Static("LogError", &Util::LogError);
    c.Static("ClearMemory", &Util::ClearMemory);
    c.Static("CallMethod", &Util::CallMethodFromScript);
}

}  // namespace vantor
