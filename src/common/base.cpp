/*
 * Forwards a view's message names to the running engine's controller; an empty list returns before
 * the controller is looked up.
 */
#include "common/base.h"

namespace vantor {

void View::RegisterMessage(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Controller::Instance().RegisterViewCommand(this, names);
}

void View::RemoveMessage(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Controller::Instance().RemoveViewCommand(this, names);
}

}  // namespace vantor
