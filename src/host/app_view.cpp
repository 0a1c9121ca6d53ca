#include "host/app_view.h"

#include "common/app_const.h"
#include "engine/gui/immediate_gui.h"

namespace vantor {

namespace {
const std::vector<std::string> kNames = {NotiConst::UPDATE_MESSAGE, NotiConst::UPDATE_EXTRACT,
                                         NotiConst::UPDATE_DOWNLOAD, NotiConst::UPDATE_PROGRESS};
}

void AppView::Awake() {
    RemoveMessage(kNames);
    RegisterMessage(kNames);
}

void AppView::OnMessage(const IMessage& message) {
    for (auto& n : kNames)
        if (message.Name() == n) UpdateMessage(BodyText(message.Body()));
}

void AppView::OnGUI() {
    using engine::Gui;
    static const char* const kHelp[] = {
        "Vantor debug view: the update flow's last status line is shown below.",
        "Extraction copies the packaged resources into the resource directory.",
        "The version check asks the version server for newer resources.",
        "Downloads show their speed and percentage as they go.",
        "The scripts start once the resources are initialised.",
    };
    for (int i = 0; i < 5; ++i) Gui::Label({10, static_cast<float>(i * 20), 960, 20}, kHelp[i]);
    Gui::Label({10, 120, 960, 50}, message());
}

void AppView::UpdateMessage(const std::string& text) {
    std::lock_guard lock(mutex_);
    message_ = text;
}

std::string AppView::message() const {
    std::lock_guard lock(mutex_);
    return message_;
}

}  // namespace vantor
