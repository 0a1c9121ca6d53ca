#pragma once
// The debug view: shows the update flow's last status line, when a "GlobalGenerator" object exists.
#include <mutex>
#include <string>

#include "common/base.h"

namespace vantor {

class AppView : public View {
    VANTOR_CLASS(AppView, View, "AppView")

  public:
    void Awake() override;
    void OnMessage(const IMessage& message) override;
    /// Draws the status line and the developer help.
    void OnGUI() override;
    /// The text shown; messages may arrive on worker threads.
    std::string message() const;

  private:
    void UpdateMessage(const std::string& text);
    mutable std::mutex mutex_;
    std::string message_;
};

template <class C>
void AppView::Describe(C& c) {
    c.Property("message", &AppView::message);
}

}  // namespace vantor
