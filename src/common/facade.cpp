/*
 * Gives each engine one facade, which forwards commands and messages to the controller and keeps
 * the managers by name. Install has to run first: it creates the facade and lets InitFramework set
 * the controller pointer, which the command methods use without a null test.
 */
#include "common/facade.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

namespace vantor {

namespace {
/// The engine owns the facade: a fresh engine starts with none.
struct FacadeSlot : engine::Service {
    explicit FacadeSlot(engine::Engine&) {}
    std::unique_ptr<Facade> facade;
};
}  // namespace

Facade::Facade() = default;
Facade::~Facade() = default;

Facade* Facade::Instance() {
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    auto* slot = e->Find<FacadeSlot>();
    return slot ? slot->facade.get() : nullptr;
}

Facade& Facade::Install(std::unique_ptr<Facade> (*make)()) {
    auto& slot = engine::Engine::Running().Get<FacadeSlot>();
    if (!slot.facade) {
        // The facade is stored before InitFramework runs, so code called from there already finds
        // it through Instance. `make` must not return null.
        slot.facade = make();
        slot.facade->InitFramework();
    }
    return *slot.facade;
}

void Facade::InitFramework() {
    if (!m_controller) m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& name, CommandFactory type) {
    m_controller->RegisterCommand(name, std::move(type));
}
void Facade::RemoveCommand(const std::string& name) {
    m_controller->RemoveCommand(name);
}
bool Facade::HasCommand(const std::string& name) {
    return m_controller->HasCommand(name);
}

void Facade::RegisterMultiCommand(const CommandFactory& type, const std::vector<std::string>& names) {
    for (auto& n : names) RegisterCommand(n, type);
}
void Facade::RemoveMultiCommand(const std::vector<std::string>& names) {
    for (auto& n : names) RemoveCommand(n);
}

void Facade::SendMessageCommand(const std::string& name, script::Value body) {
    m_controller->ExecuteCommand(Message(name, std::move(body)));
}

engine::SceneObject* Facade::AppGameManager() {
    if (!m_GameManager) {
        if (auto* e = engine::Engine::Current()) m_GameManager = e->scene().Find("GameManager");
    }
    return m_GameManager.Get();
}

void Facade::AddManager(const std::string& name, engine::Object* manager) {
    // The first registration of a name wins; a null manager leaves the name free.
    if (!manager || m_Managers.count(name)) return;
    // An object owned by a shared_ptr is kept alive by its entry; for others lock() gives null,
    // and the entry only watches them through `weak`.
    Entry e{manager, {}, manager->weak_from_this().lock()};
    if (!e.strong) e.weak = manager;
    m_Managers.emplace(name, std::move(e));
}

engine::Object* Facade::Lookup(const std::string& name) {
    auto it = m_Managers.find(name);
    if (it == m_Managers.end()) return nullptr;
    if (it->second.strong) return it->second.ptr;
    if (auto* o = it->second.weak.Get()) return o;
    m_Managers.erase(it);  // a manager that was destroyed is no longer registered
    return nullptr;
}

void Facade::RemoveManager(const std::string& name) {
    auto it = m_Managers.find(name);
    if (it == m_Managers.end()) return;
    // Only watched components are destroyed here; for a shared object `weak` is empty, and the
    // entry just gives up its share.
    if (auto* c = it->second.weak.Get() ? it->second.weak->As<engine::Component>() : nullptr)
        if (auto* e = engine::Engine::Current()) e->scene().DestroyImmediate(c);
    // Erasing by name, not by iterator, still works if the destruction above has already removed
    // the entry.
    m_Managers.erase(name);
}

}  // namespace vantor
