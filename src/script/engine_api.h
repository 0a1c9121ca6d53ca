#pragma once
// The `Engine` table of the scripts: destruction, liveness, templates, quitting, and time (`Engine.Time`).
// Its frame events (`Engine.Update`, `LateUpdate`, `FixedUpdate`) belong to the machine (see machine.h).
#include "engine/core/describe.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/scene/transform.h"
#include "script/function.h"

namespace script {

class EngineApi {
    VANTOR_STATIC_CLASS(EngineApi, "Engine")

  public:
    /// Destroys after this frame's updates; nil or a destroyed object does nothing.
    static void Destroy(const Value& obj);
    /// Destroys now: the object's callbacks run before this returns.
    static void DestroyImmediate(const Value& obj);
    /// Whether the value is a live object.
    static bool IsAlive(const Value& obj);
    /// Keeps an object when another scene is loaded.
    static void DontDestroyOnLoad(const Value& obj);
    static void Quit(int code);
    /// Copies a scene object (or a component's object, giving the copy's matching component), or makes a
    /// template's object, under `parent`.
    static engine::Object* Instantiate(const Value& original, engine::Transform* parent);
    /// Destroys what is not kept on load, then reads the scene file (a path of the application folder).
    static void LoadScene(const std::string& path);
};

template <class C>
void EngineApi::Describe(C& c) {
    c.Static("Destroy", &EngineApi::Destroy);
    c.Static("DestroyImmediate", &EngineApi::DestroyImmediate);
    c.Static("IsAlive", &EngineApi::IsAlive);
    c.Static("DontDestroyOnLoad", &EngineApi::DontDestroyOnLoad);
    c.Static("Quit", &EngineApi::Quit, engine::Defaults(0));
    c.Static("Instantiate", &EngineApi::Instantiate, engine::Defaults(static_cast<engine::Transform*>(nullptr)));
    c.Static("LoadScene", &EngineApi::LoadScene);
}

class TimeApi {
    VANTOR_STATIC_CLASS(TimeApi, "Engine.Time")

  public:
    static engine::Time& Now();
};

template <class C>
void TimeApi::Describe(C& c) {
    c.StaticProperty("time", [] { return Now().time; });
    c.StaticProperty("unscaledTime", [] { return Now().unscaledTime; });
    c.StaticProperty("realtimeSinceStartup", [] { return Now().realtimeSinceStartup; });
    c.StaticProperty("deltaTime", [] { return Now().deltaTime; });
    c.StaticProperty("unscaledDeltaTime", [] { return Now().unscaledDeltaTime; });
    c.StaticProperty(
        "fixedDeltaTime", [] { return Now().fixedDeltaTime; }, [](float v) { Now().fixedDeltaTime = v; });
    c.StaticProperty(
        "timeScale", [] { return Now().timeScale; }, [](float v) { Now().timeScale = v; });
    c.StaticProperty("frameCount", [] { return Now().frameCount; });
    c.StaticProperty(
        "targetFrameRate", [] { return Now().targetFrameRate; }, [](int v) { Now().targetFrameRate = v; });
}

}  // namespace script
