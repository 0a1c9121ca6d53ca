/*
 * Turns a message and its script value into text by trying the value's possible types in turn.
 */
#include "common/message.h"

#include <fmt/format.h>

namespace vantor {

std::string BodyText(const script::Value& body) {
    if (body.IsNil()) return "null";
    if (auto* s = body.AsString()) return *s;
    if (auto b = body.AsBool()) return *b ? "True" : "False";
    if (auto* i = std::get_if<std::int64_t>(&body.v)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&body.v)) return std::to_string(*u);
    if (auto n = body.AsNumber()) return fmt::format("{}", *n);
    if (auto* o = body.AsObject()) return o->ToString();
    return "null";
}

std::string Message::ToString() const {
    // Only a type that was never set prints as "null"; one set to an empty text prints as nothing
    // after "Type:".
    return "Notification Name: " + m_name + "\nBody:" + BodyText(m_body) + "\nType:" + (m_hasType ? m_type : "null");
}

}  // namespace vantor
