#pragma once
// Plain records kept in scene and asset files as JSON objects of their described fields. Reading, writing and
// cloning walk the record's Describe, so a record lists its fields once. For the .cpp files that define a record's
// StoreValue; it brings in the JSON library.
#include <nlohmann/json.hpp>

#include "engine/core/describe.h"
#include "engine/scene/store.h"

namespace vantor::stored_record {

template <class T>
class Reader : public engine::NullReader {
  public:
    Reader(const engine::Json& j, T& v, engine::LoadContext& ctx) : j_(j), v_(v), ctx_(ctx) {}
    template <class M>
    engine::FieldOptions& Field(const char* name, M T::*member) {
        if (auto it = j_.find(name); it != j_.end()) engine::StoreValue<M>::Read(*it, v_.*member, ctx_);
        return Scratch();
    }

  private:
    const engine::Json& j_;
    T& v_;
    engine::LoadContext& ctx_;
};

template <class T>
class Writer : public engine::NullReader {
  public:
    Writer(const T& v, engine::Json& j) : v_(v), j_(j) {}
    template <class M>
    engine::FieldOptions& Field(const char* name, M T::*member) {
        engine::StoreValue<M>::Write(v_.*member, j_[name]);
        return Scratch();
    }

  private:
    const T& v_;
    engine::Json& j_;
};

template <class T>
class Copier : public engine::NullReader {
  public:
    Copier(T& d, const T& s, const engine::CloneMap& m) : d_(d), s_(s), m_(m) {}
    template <class M>
    engine::FieldOptions& Field(const char*, M T::*member) {
        engine::StoreValue<M>::Copy(d_.*member, s_.*member, m_);
        return Scratch();
    }

  private:
    T& d_;
    const T& s_;
    const engine::CloneMap& m_;
};

/// {"field": value, ...}; fields missing from the file keep their values.
template <class T>
void Read(const engine::Json& j, T& v, engine::LoadContext& ctx) {
    if (!j.is_object()) throw engine::StoreError("a record is an object of its fields");
    Reader<T> r(j, v, ctx);
    T::Describe(r);
}

template <class T>
void Write(const T& v, engine::Json& j) {
    j = engine::Json::object();
    Writer<T> w(v, j);
    T::Describe(w);
}

/// Field by field: references to objects of a cloned tree move to their clones.
template <class T>
void Copy(T& d, const T& s, const engine::CloneMap& m) {
    Copier<T> c(d, s, m);
    T::Describe(c);
}

}  // namespace vantor::stored_record
