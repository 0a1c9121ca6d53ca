#pragma once
// The reader of class descriptions that lists what the scripts see of a class, by name and kind. The scripting
// reference is made from these lists, and tests walk them to reach every bound member.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/describe.h"

namespace engine {

class MemberLister : public NullReader {
  public:
    explicit MemberLister(std::vector<MemberInfo>& out) : out_(out) {}

    template <class M>
    FieldOptions& Field(const char* name, M) {
        return Pending(name, MemberKind::Field);
    }
    template <class G>
    MemberLister& Property(const char* name, G) {
        return Add(name, MemberKind::Property, true);
    }
    template <class G, class S>
    MemberLister& Property(const char* name, G, S) {
        return Add(name, MemberKind::Property, false);
    }
    template <class... A>
    MemberLister& Method(const char* name, A&&...) {
        return Add(name, MemberKind::Method, false);
    }
    template <class... A>
    MemberLister& Static(const char* name, A&&...) {
        return Add(name, MemberKind::Static, false);
    }
    template <class V>
    FieldOptions& StaticField(const char* name, V*) {
        return Pending(name, MemberKind::StaticField);
    }
    template <class G>
    MemberLister& StaticProperty(const char* name, G) {
        return Add(name, MemberKind::StaticProperty, true);
    }
    template <class G, class S>
    MemberLister& StaticProperty(const char* name, G, S) {
        return Add(name, MemberKind::StaticProperty, false);
    }
    template <class V>
    MemberLister& Constant(const char* name, V&&) {
        return Add(name, MemberKind::Constant, true);
    }
    template <class M>
    MemberLister& Event(const char* name, M) {
        return Add(name, MemberKind::Event, false);
    }
    template <class E>
    MemberLister& StaticEvent(const char* name, E*) {
        return Add(name, MemberKind::StaticEvent, false);
    }
    template <class... A>
    MemberLister& Constructor() {
        return Add("new", MemberKind::Constructor, false);
    }
    template <class F>
    MemberLister& Factory(F) {
        return Add("new", MemberKind::Constructor, false);
    }
    MemberLister& Enum(const char* name, std::initializer_list<EnumValue>) { return Add(name, MemberKind::Enum, true); }
    MemberLister& NotScripted() { return *this; }

    /// Adds the fields that stayed scripted, under their script names (after the description ran, so that
    /// options are final).
    void Finish() {
        for (auto& f : fields_) {
            if (!f.options.scripted) continue;
            Add(f.options.scriptName ? f.options.scriptName : f.name, f.kind, f.options.readOnly);
        }
        fields_.clear();
    }

  private:
    struct PendingField {
        const char* name;
        MemberKind kind;
        FieldOptions options;
    };
    FieldOptions& Pending(const char* name, MemberKind kind) {
        fields_.push_back({name, kind, {}});
        return fields_.back().options;
    }
    /// Overloads and a derived class's redefinition are one entry.
    MemberLister& Add(const std::string& name, MemberKind kind, bool readOnly) {
        for (auto& m : out_) {
            if (m.name == name && IsStatic(m.kind) == IsStatic(kind)) {
                m.kind = kind;
                m.readOnly = readOnly;
                return *this;
            }
        }
        out_.push_back({name, kind, readOnly});
        return *this;
    }

    std::vector<MemberInfo>& out_;
    std::deque<PendingField> fields_;  // references handed out stay valid
};

/// What X describes, on its own (the members of a class extension).
template <class X>
std::vector<MemberInfo> ListDescribed() {
    std::vector<MemberInfo> out;
    MemberLister lister(out);
    X::Describe(lister);
    lister.Finish();
    return out;
}

/// What the scripts see of T, base classes' members first, then what other floors add to T.
template <class T>
std::vector<MemberInfo> ListMembers() {
    std::vector<MemberInfo> out;
    MemberLister lister(out);
    DescribeChain<T>(lister);
    lister.Finish();
    for (const auto& x : T::StaticClass().extensions) {
        for (auto& m : x.list()) {
            if (std::none_of(out.begin(), out.end(), [&](const MemberInfo& o) { return o.name == m.name; }))
                out.push_back(std::move(m));
        }
    }
    return out;
}

}  // namespace engine
