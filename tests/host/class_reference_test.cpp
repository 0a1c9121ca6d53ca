// The class reference at the end of docs/scripting.md is made from the class descriptions, so it cannot drift
// from what the scripts see. When a class changes, write it again with
//
//     VANTOR_UPDATE_DOCS=1 build/release/bin/host_tests --gtest_filter='ClassReference.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/class_registry.h"
#include "host/register.h"

namespace {

constexpr const char* kMarker = "<!-- Made from the class descriptions; do not edit below. -->\n";

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

/// One line per class: its base and its own members, grouped by kind, in the order they are described.
std::string Reference(const engine::ClassRegistry& registry) {
    using engine::MemberKind;
    std::vector<const engine::ClassInfo*> classes;
    for (auto* c : registry.All())
        if (c->scripted) classes.push_back(c);
    std::sort(classes.begin(), classes.end(),
              [](auto* a, auto* b) { return std::string_view(a->name) < std::string_view(b->name); });

    const std::vector<std::pair<MemberKind, const char*>> groups = {
        {MemberKind::Constructor, "made by calling the class"},
        {MemberKind::Field, "fields"},
        {MemberKind::Property, "properties"},
        {MemberKind::Method, "methods"},
        {MemberKind::Event, "events"},
        {MemberKind::Static, "static functions"},
        {MemberKind::StaticField, "static fields"},
        {MemberKind::StaticProperty, "static properties"},
        {MemberKind::StaticEvent, "static events"},
        {MemberKind::Constant, "constants"},
        {MemberKind::Enum, "enumerations"},
    };
    std::ostringstream out;
    out << "## Class reference\n\n"
        << "Each class with its base and its own members; \"ro\" marks what scripts may read but not set.\n\n";
    for (auto* c : classes) {
        const auto members = c->listMembers();
        std::set<std::string> inherited;
        if (c->base && c->base->listMembers)
            for (auto& m : c->base->listMembers()) inherited.insert(m.name);
        out << "- **`" << c->name << "`**";
        if (c->base) out << " (`" << c->base->name << "`)";
        if (c->staticClass) out << ", static";
        std::string body;
        for (auto& [kind, label] : groups) {
            std::vector<std::string> names;
            for (auto& m : members) {
                if (m.kind != kind || inherited.count(m.name)) continue;
                if (kind == MemberKind::Constructor) {
                    names.push_back("");
                    continue;
                }
                bool settable = kind == MemberKind::Field || kind == MemberKind::Property ||
                                kind == MemberKind::StaticField || kind == MemberKind::StaticProperty;
                names.push_back("`" + m.name + "`" + (settable && m.readOnly ? " (ro)" : ""));
            }
            if (names.empty()) continue;
            body += body.empty() ? "" : "; ";
            body += kind == MemberKind::Constructor ? label : std::string(label) + " " + Join(names);
        }
        if (!body.empty()) out << ": " << body;
        out << "\n";
    }
    return out.str();
}

TEST(ClassReference, DocsMatchTheClassDescriptions) {
    engine::ClassRegistry registry;
    vantor::RegisterAllClasses(registry);
    std::string expected = Reference(registry);

    std::string path = std::string(VANTOR_SOURCE_DIR) + "/docs/scripting.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = doc.find(kMarker);
    std::string head = at == std::string::npos ? doc + "\n" + kMarker : doc.substr(0, at + std::strlen(kMarker));
    std::string current = at == std::string::npos ? "" : doc.substr(at + std::strlen(kMarker));

    if (std::getenv("VANTOR_UPDATE_DOCS")) {
        std::ofstream(path, std::ios::binary) << head << expected;
        return;
    }
    EXPECT_EQ(current, expected)
        << "docs/scripting.md is out of date: write it again with\n"
           "VANTOR_UPDATE_DOCS=1 build/release/bin/host_tests --gtest_filter='ClassReference.*'";
}

}  // namespace
