#pragma once
// The message controller: a name goes to a fresh instance of the command registered for it or, when there is
// none, to the views registered for it, in registration order. Every operation takes the controller's lock, which
// is released before commands and views run, so a command may send further messages. Any thread.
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
    explicit Controller(engine::Engine&) { InitializeController(); }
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
    struct ViewEntry {
        IView* view;
        engine::Ref<engine::Object> alive;  // views that are scene components are skipped once destroyed
        bool tracked;
        std::vector<std::string> names;
    };
    std::mutex m_syncRoot;
    std::map<std::string, CommandFactory> m_commandMap;
    std::vector<ViewEntry> m_viewCmdMap;  // in registration order
};

}  // namespace vantor
