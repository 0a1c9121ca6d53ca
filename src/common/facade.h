#pragma once
// The facade: command registration, message sending, and the manager registry, one map from registry name to
// manager. Managers are components of the scene object "GameManager", found by name, never by type.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/controller.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace vantor {

class Facade {
  public:
    Facade();
    virtual ~Facade();
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    /// The running engine's facade, or null before one was made (the start-up makes it).
    static Facade* Instance();
    /// Makes the running engine's facade with `make` unless one exists.
    static Facade& Install(std::unique_ptr<Facade> (*make)());

    virtual void InitFramework();
    virtual void RegisterCommand(const std::string& name, CommandFactory type);
    virtual void RemoveCommand(const std::string& name);
    virtual bool HasCommand(const std::string& name);
    template <class C>
    void RegisterCommand(const std::string& name) {
        RegisterCommand(name, [] { return std::make_unique<C>(); });
    }
    void RegisterMultiCommand(const CommandFactory& type, const std::vector<std::string>& names);
    void RemoveMultiCommand(const std::vector<std::string>& names);
    /// Dispatches a message (type null); commands and views run inside this call, on the caller's thread.
    void SendMessageCommand(const std::string& name, script::Value body = {});

    /// The scene object "GameManager", looked up again when the cached one is missing or destroyed.
    engine::SceneObject* AppGameManager();
    /// Adds the pair unless the name is present.
    void AddManager(const std::string& name, engine::Object* manager);
    /// When the name is registered, returns that manager as T (null when it is not a T). Otherwise adds a new T
    /// to AppGameManager (its creation step runs now), registers it and returns null.
    template <class T>
    T* AddManager(const std::string& name) {
        if (auto* existing = Lookup(name)) return existing->template As<T>();
        auto* host = AppGameManager();
        if (!host) {
            engine::LogError("no scene object \"GameManager\" to add {} to", name);
            return nullptr;
        }
        AddManager(name, host->AddComponent<T>());
        return nullptr;
    }
    template <class T>
    T* GetManager(const std::string& name) {
        auto* o = Lookup(name);
        return o ? o->template As<T>() : nullptr;
    }
    engine::Object* Lookup(const std::string& name);
    void RemoveManager(const std::string& name);

  protected:
    IController* m_controller = nullptr;

  private:
    struct Entry {
        engine::Object* ptr;
        engine::Ref<engine::Object> weak;
        std::shared_ptr<engine::Object> strong;
    };
    engine::Ref<engine::SceneObject> m_GameManager;
    std::map<std::string, Entry> m_Managers;
};

}  // namespace vantor
