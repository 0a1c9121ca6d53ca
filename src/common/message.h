#pragma once
// A named message with a body and a type, dispatched by the controller to a command or to views.
#include <string>

#include "script/function.h"

namespace vantor {

/// The text form of a message body: "null" for none, the number, the text, or the object's own text.
std::string BodyText(const script::Value& body);

class IMessage {
  public:
    virtual ~IMessage() = default;
    virtual const std::string& Name() const = 0;
    virtual const script::Value& Body() const = 0;
    virtual void SetBody(script::Value body) = 0;
    virtual const std::string* Type() const = 0;
    virtual void SetType(std::string type) = 0;
    virtual std::string ToString() const = 0;
};

class Message : public IMessage {
  public:
    explicit Message(std::string name) : m_name(std::move(name)) {}
    Message(std::string name, script::Value body) : m_name(std::move(name)), m_body(std::move(body)) {}
    Message(std::string name, script::Value body, std::string type)
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)), m_hasType(true) {}

    const std::string& Name() const override { return m_name; }
    const script::Value& Body() const override { return m_body; }
    void SetBody(script::Value body) override { m_body = std::move(body); }
    const std::string* Type() const override { return m_hasType ? &m_type : nullptr; }
    void SetType(std::string type) override {
        m_type = std::move(type);
        m_hasType = true;
    }
    /// "Notification Name: " name "\nBody:" body "\nType:" type, with "null" for what is missing.
    std::string ToString() const override;

  private:
    std::string m_name;
    std::string m_type;
    script::Value m_body;
    bool m_hasType = false;
};

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute(const IMessage& message) = 0;
};

/// The base of commands: a fresh one is made for every message it handles.
class ControllerCommand : public ICommand {
  public:
    void Execute(const IMessage&) override {}
};

class IView {
  public:
    virtual ~IView() = default;
    virtual void OnMessage(const IMessage& message) = 0;
};

}  // namespace vantor
