#pragma once
// Stored fields: what scene files hold and what cloning copies, read from each class's description.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <stdexcept>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

using Json = nlohmann::ordered_json;
class SceneObject;

/// What reading one scene file needs besides the field values: references between its objects, and assets.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// The object at a "/"-separated path of names in the same file, or null.
    virtual SceneObject* FindObject(const std::string& path) = 0;
    /// A file of the application folder, loaded as an asset of that class, or null.
    virtual std::shared_ptr<Object> LoadAsset(const std::string& path, const ClassInfo& cls) = 0;
};

/// Maps objects of a cloned tree to their clones.
class CloneMap {
  public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

/// Thrown when a stored value does not fit its field.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoredField {
    std::string name;
    std::function<void(Object&, const Json&, LoadContext&)> read;
    std::function<void(const Object&, Json&)> write;
    std::function<void(Object&, const Object&, const CloneMap&)> copy;
};

template <class T, class = void>
struct StoreValue;  // Read(const Json&, T&, LoadContext&), Write(const T&, Json&), Copy(T&, const T&, const CloneMap&)

#define VANTOR_STORE_VALUE(T)                                          \
    template <>                                                        \
    struct StoreValue<T> {                                             \
        static void Read(const Json& j, T& v, LoadContext&);           \
        static void Write(const T& v, Json& j);                        \
        static void Copy(T& d, const T& s, const CloneMap&) { d = s; } \
    };
VANTOR_STORE_VALUE(bool)
VANTOR_STORE_VALUE(std::int8_t)
VANTOR_STORE_VALUE(std::uint8_t)
VANTOR_STORE_VALUE(std::int16_t)
VANTOR_STORE_VALUE(std::uint16_t)
VANTOR_STORE_VALUE(std::int32_t)
VANTOR_STORE_VALUE(std::uint32_t)
VANTOR_STORE_VALUE(std::int64_t)
VANTOR_STORE_VALUE(std::uint64_t)
VANTOR_STORE_VALUE(float)
VANTOR_STORE_VALUE(double)
VANTOR_STORE_VALUE(std::string)
VANTOR_STORE_VALUE(Vector2)
VANTOR_STORE_VALUE(Vector3)
VANTOR_STORE_VALUE(Vector4)
VANTOR_STORE_VALUE(Quaternion)
VANTOR_STORE_VALUE(Color)
VANTOR_STORE_VALUE(Rect)
#undef VANTOR_STORE_VALUE

namespace store_detail {
std::int64_t ReadInteger(const Json& j);
void WriteInteger(std::int64_t v, Json& j);
std::size_t ArraySize(const Json& j);  // throws when j is not an array
const Json& ArrayAt(const Json& j, std::size_t i);
Json& Append(Json& j);  // makes j an array when it is not one
Object* ReadObjectRef(const Json& j, LoadContext& ctx, const ClassInfo& cls);
std::shared_ptr<Object> ReadAssetRef(const Json& j, LoadContext& ctx, const ClassInfo& cls);
void WriteNull(Json& j);
}  // namespace store_detail

template <class E>
struct StoreValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext&) { v = static_cast<E>(store_detail::ReadInteger(j)); }
    static void Write(const E& v, Json& j) { store_detail::WriteInteger(static_cast<std::int64_t>(v), j); }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
};

template <class T>
struct StoreValue<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        v.clear();
        auto n = store_detail::ArraySize(j);
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i) StoreValue<T>::Read(store_detail::ArrayAt(j, i), v[i], ctx);
    }
    static void Write(const std::vector<T>& v, Json& j) {
        store_detail::WriteNull(j);
        for (auto& e : v) StoreValue<T>::Write(e, store_detail::Append(j));
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) StoreValue<T>::Copy(d[i], s[i], m);
    }
};

/// {"object": PATH}: an object of the same file, or its component of the field's class.
template <class T>
struct StoreValue<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        v = static_cast<T*>(store_detail::ReadObjectRef(j, ctx, T::StaticClass()));
    }
    static void Write(const Ref<T>&, Json& j) { store_detail::WriteNull(j); }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
        Object* mapped = m.Map(s.Get());
        d = mapped ? static_cast<T*>(mapped) : s.Get();
    }
};

/// {"asset": PATH}: a file of the application folder.
template <class T>
struct StoreValue<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        v = std::static_pointer_cast<T>(store_detail::ReadAssetRef(j, ctx, T::StaticClass()));
    }
    static void Write(const std::shared_ptr<T>&, Json& j) { store_detail::WriteNull(j); }
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
};

template <class T, class = void>
struct IsStorable : std::false_type {};
template <class T>
struct IsStorable<T, std::void_t<decltype(StoreValue<T>::Read)>> : std::true_type {};

/// Reads the stored fields out of a description.
class StoreReader : public NullReader {
  public:
    explicit StoreReader(ClassInfo& info) : info_(info) {}

    template <class M, class B>
    FieldOptions& Field(const char* name, M B::*member) {
        pending_.push_back({name, {}, nullptr});
        auto& p = pending_.back();
        if constexpr (IsStorable<M>::value) {
            p.make = [member](const std::string& n) {
                auto f = std::make_shared<StoredField>();
                f->name = n;
                f->read = [member](Object& o, const Json& j, LoadContext& ctx) {
                    StoreValue<M>::Read(j, static_cast<B&>(o).*member, ctx);
                };
                f->write = [member](const Object& o, Json& j) {
                    StoreValue<M>::Write(static_cast<const B&>(o).*member, j);
                };
                f->copy = [member](Object& d, const Object& s, const CloneMap& m) {
                    StoreValue<M>::Copy(static_cast<B&>(d).*member, static_cast<const B&>(s).*member, m);
                };
                return f;
            };
        }
        return p.options;
    }
    NullReader& NotScripted() {
        scripted_ = false;
        return *this;
    }
    bool scripted() const { return scripted_; }
    /// Adds the stored fields to the class (after the description ran, so that options are final).
    void Finish() {
        for (auto& p : pending_)
            if (p.options.stored && p.make) info_.fields.push_back(p.make(p.name));
        pending_.clear();
    }

  private:
    struct Pending {
        const char* name;
        FieldOptions options;
        std::function<std::shared_ptr<StoredField>(const std::string&)> make;
    };
    ClassInfo& info_;
    std::vector<Pending> pending_;
    bool scripted_ = true;
};

}  // namespace engine
