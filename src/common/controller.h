#pragma once
// The message controller: a name goes to a fresh instance of the command registered for it or, when there is
// none, to the views registered for it, in registration order. Every operation takes the controller's lock, which
// is released before commands and views run, so a command may send further messages. Any thread.
//
// Commands run on the sender's thread. Views are scene components, made, destroyed and drawn on the main thread,
// so they hear messages there only: one sent from another thread waits in a queue for the start of the next frame
// (or for the next message sent on the main thread, which delivers the waiting ones first), and then goes to the
// views registered for it at that moment. A view destroyed before its turn, also by an earlier view of the same
// message, is skipped.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/message.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace vantor {

using CommandFactory = std::function<std::unique_ptr<ICommand>()>;

class IController {
  public:
    virtual ~IController() = default;
    virtual void RegisterCommand(const std::string& name, CommandFactory type) = 0;
    virtual void RegisterViewCommand(IView* view, const std::vector<std::string>& names) = 0;
    virtual void ExecuteCommand(const IMessage& message) = 0;
    virtual void RemoveCommand(const std::string& name) = 0;
    virtual void RemoveViewCommand(IView* view, const std::vector<std::string>& names) = 0;
    virtual bool HasCommand(const std::string& name) = 0;
};

class Controller : public IController, public engine::Service {
  public:
    explicit Controller(engine::Engine& engine) : engine_(engine) { InitializeController(); }
    /// The running engine's controller, made on first use.
    static Controller& Instance();

    void RegisterCommand(const std::string& name, CommandFactory type) override;
    void RegisterViewCommand(IView* view, const std::vector<std::string>& names) override;
    void ExecuteCommand(const IMessage& message) override;
    void RemoveCommand(const std::string& name) override;
    void RemoveViewCommand(IView* view, const std::vector<std::string>& names) override;
    bool HasCommand(const std::string& name) override;
    /// The names a view listens to (empty when unknown).
    std::vector<std::string> ViewNames(IView* view);

  protected:
    virtual void InitializeController() {}

  private:
    /// Delivers the messages that other threads sent, oldest first. Main thread.
    void DeliverQueued();
    /// Gives the message to the views registered for it now. Main thread.
    void DeliverToViews(const IMessage& message);

    struct ViewEntry {
        IView* view;
        engine::Ref<engine::Object> alive;  // views that are scene components are skipped once destroyed
        bool tracked;
        std::vector<std::string> names;
    };
    std::mutex m_syncRoot;
    std::map<std::string, CommandFactory> m_commandMap;
    std::vector<ViewEntry> m_viewCmdMap;  // in registration order
    std::deque<Message> queued_;          // sent from other threads, for the views; under m_syncRoot
    engine::Engine& engine_;
};

}  // namespace vantor
