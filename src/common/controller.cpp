/*
 * The command map, the view list and the queue share one mutex; methods copy what they need under
 * it and call out after releasing it. ExecuteCommand picks the route: a command, the queue, or the
 * views directly. DeliverQueued empties the queue through DeliverToViews, which works on a
 * snapshot of the listeners, so a view may register or remove names while handling a message.
 */
#include "common/controller.h"

#include <algorithm>
#include <optional>

namespace vantor {

Controller& Controller::Instance() {
    return engine::Engine::Running().Get<Controller>();
}

void Controller::RegisterCommand(const std::string& name, CommandFactory type) {
    std::lock_guard lock(m_syncRoot);
    m_commandMap[name] = std::move(type);
}

void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& names) {
    std::lock_guard lock(m_syncRoot);
    auto it = std::find_if(m_viewCmdMap.begin(), m_viewCmdMap.end(), [view](auto& e) { return e.view == view; });
    if (it == m_viewCmdMap.end()) {
        // A view that is also an engine object can be checked for destruction later; for one that
        // is not, the raw pointer is called unchecked, so its names must be removed before it
        // goes.
        auto* obj = dynamic_cast<engine::Object*>(view);
        m_viewCmdMap.push_back({view, obj, obj != nullptr, {}});
        it = std::prev(m_viewCmdMap.end());
    }
    for (auto& n : names)
        if (std::find(it->names.begin(), it->names.end(), n) == it->names.end()) it->names.push_back(n);
}

void Controller::RemoveViewCommand(IView* view, const std::vector<std::string>& names) {
    std::lock_guard lock(m_syncRoot);
    // The entry stays even without names, so a view that registers again keeps its place in the
    // order.
    for (auto& e : m_viewCmdMap) {
        if (e.view == view)
            for (auto& n : names) std::erase(e.names, n);
    }
}

void Controller::RemoveCommand(const std::string& name) {
    std::lock_guard lock(m_syncRoot);
    m_commandMap.erase(name);
}

bool Controller::HasCommand(const std::string& name) {
    std::lock_guard lock(m_syncRoot);
    return m_commandMap.count(name) != 0;
}

std::vector<std::string> Controller::ViewNames(IView* view) {
    std::lock_guard lock(m_syncRoot);
    for (auto& e : m_viewCmdMap)
        if (e.view == view) return e.names;
    return {};
}

void Controller::ExecuteCommand(const IMessage& message) {
    CommandFactory type;
    {
        std::lock_guard lock(m_syncRoot);
        if (auto it = m_commandMap.find(message.Name()); it != m_commandMap.end()) {
            // Copied, so the factory stays valid if another thread removes the command once the
            // lock is released.
            type = it->second;
        } else if (!engine_.IsMainThread()) {
            // Queued under the lock, so the views hear the messages in the order the controller took them.
            bool first = queued_.empty();
            const std::string* kind = message.Type();
            queued_.push_back(kind ? Message(message.Name(), message.Body(), *kind)
                                   : Message(message.Name(), message.Body()));
            // Only a message that finds the queue empty posts a delivery, since one delivery
            // drains whatever has been added by the time it runs.
            if (first) {
                // The engine outlives its controller; a delivery posted at shutdown finds none.
                engine_.Post([&e = engine_] {
                    if (auto* c = e.Find<Controller>()) c->DeliverQueued();
                });
            }
            return;
        }
    }
    if (type) {
        if (auto cmd = type()) cmd->Execute(message);
        return;
    }
    DeliverQueued();
    DeliverToViews(message);
}

void Controller::DeliverQueued() {
    for (;;) {
        std::optional<Message> next;
        {
            std::lock_guard lock(m_syncRoot);
            if (queued_.empty()) return;
            // Taken out under the lock, delivered without it: a view may send again, and other
            // threads may queue meanwhile.
            next.emplace(std::move(queued_.front()));
            queued_.pop_front();
        }
        DeliverToViews(*next);
    }
}

void Controller::DeliverToViews(const IMessage& message) {
    struct Listener {
        IView* view;
        engine::Ref<engine::Object> alive;
        bool tracked;
    };
    std::vector<Listener> views;
    {
        std::lock_guard lock(m_syncRoot);
        // Entries of destroyed components are cleared here, before names are compared.
        std::erase_if(m_viewCmdMap, [](auto& e) { return e.tracked && !e.alive; });
        for (auto& e : m_viewCmdMap) {
            if (std::find(e.names.begin(), e.names.end(), message.Name()) != e.names.end())
                views.push_back({e.view, e.alive, e.tracked});
        }
    }
    for (auto& v : views)
        if (!v.tracked || v.alive) v.view->OnMessage(message);
}

}  // namespace vantor
