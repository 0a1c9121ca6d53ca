#include "host/app_view.h"

#include "common/app_const.h"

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

void AppView::UpdateMessage(const std::string& text) {
    std::lock_guard lock(mutex_);
    message_ = text;
}

std::string AppView::message() const {
    std::lock_guard lock(mutex_);
    return message_;
}

}  // namespace vantor
