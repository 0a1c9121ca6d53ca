/*
 * Converts typed values to and from JSON for the stored fields of scene objects. ReadStoredField
 * finds the field by name and runs its read function, which ends in the StoreValue specialisation
 * of the member's type. Those specialisations lean on a few shared checkers for numbers,
 * fixed-length arrays and references, and a value that does not fit raises StoreError. References
 * and assets are resolved through the LoadContext while the field is read, so a referenced object
 * must be findable by then.
 */
#include "engine/scene/store.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/stored_field_reader.h"

namespace engine {

namespace {
// Being noreturn, it lets a reader end on this call without returning a value. A string in a float
// field gives "a number expected, got string".
[[noreturn]] void Mismatch(const Json& j, const char* expected) {
    throw StoreError(fmt::format("{} expected, got {}", expected, j.type_name()));
}
// Whole numbers pass as well as fractions, but true and false do not count as numbers here.
double ReadNumber(const Json& j) {
    if (!j.is_number()) Mismatch(j, "a number");
    return j.get<double>();
}
// N comes from the caller's array, so its size sets the exact length demanded. Callers pass a
// local array and assign the field afterwards, so a bad third element leaves the field as it was.
template <int N>
void ReadFloats(const Json& j, float (&out)[N], const char* what) {
    if (!j.is_array() || j.size() != N) throw StoreError(fmt::format("{} expected (an array of {})", what, N));
    for (int i = 0; i < N; ++i) out[i] = static_cast<float>(ReadNumber(j[static_cast<std::size_t>(i)]));
}
}  // namespace

namespace store_detail {
// Accepts more than plain integers: true reads as 1, false as 0, and a fraction-free float such as
// 3.0 as 3.
std::int64_t ReadInteger(const Json& j) {
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_number_unsigned()) return static_cast<std::int64_t>(j.get<std::uint64_t>());
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The round trip through an integer exposes a fraction: 3.5 becomes 3, then 3.0, which
        // differs, so it is refused.
        if (d != static_cast<double>(static_cast<std::int64_t>(d))) Mismatch(j, "a whole number");
        return static_cast<std::int64_t>(d);
    }
    Mismatch(j, "a whole number");
}
void WriteInteger(std::int64_t v, Json& j) {
    j = v;
}
std::size_t ArraySize(const Json& j) {
    if (!j.is_array()) Mismatch(j, "an array");
    return j.size();
}
const Json& ArrayAt(const Json& j, std::size_t i) {
    return j.at(i);
}
// Vector writing starts from null, and the first call turns that into an array. The returned
// reference points into the array, so fill it before the next Append, which may move the elements.
Json& Append(Json& j) {
    if (!j.is_array()) j = Json::array();
    j.push_back(nullptr);
    return j.back();
}
void WriteNull(Json& j) {
    j = nullptr;
}

// The template caller casts the result to its own type without a check, so what comes back must be
// null or an instance of cls.
Object* ReadObjectRef(const Json& j, LoadContext& ctx, const ClassInfo& cls) {
    if (j.is_null()) return nullptr;
    // The key is tested before it is read because operator[] on a const JSON object must not be
    // given a missing key.
    if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
        throw StoreError(R"({"object": PATH} expected)");
    auto path = j["object"].get<std::string>();
    SceneObject* o = ctx.FindObject(path);
    if (!o) throw StoreError(fmt::format("no object \"{}\" in this file", path));
    // The object itself is tried before its components, so one path form serves both a field that
    // holds an object and one that holds a component.
    if (o->GetClass().IsA(cls)) return o;
    if (auto* c = o->GetComponent(cls)) return c;
    throw StoreError(fmt::format("object \"{}\" has no {}", path, cls.name));
}

// JSON null clears the reference, while an asset that fails to load is an error. The caller
// downcasts unchecked, so LoadAsset has to honour cls.
std::shared_ptr<Object> ReadAssetRef(const Json& j, LoadContext& ctx, const ClassInfo& cls) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
        throw StoreError(R"({"asset": PATH} expected)");
    auto path = j["asset"].get<std::string>();
    auto a = ctx.LoadAsset(path, cls);
    if (!a) throw StoreError(fmt::format("asset \"{}\" could not be loaded as {}", path, cls.name));
    return a;
}
}  // namespace store_detail

void ReadStoredField(Object& o, const std::string& key, const Json& value, LoadContext& ctx) {
    const ClassInfo& cls = o.GetClass();
    for (auto& f : cls.fields) {
        if (f->name != key) continue;
        try {
            // The read function casts o to the class that declares the member. That holds because
            // the field was taken from o's own class description.
            f->read(o, value, ctx);
        } catch (const std::exception& e) {
            // The value readers know neither class nor field, so both are put in front here.
            // Catching std::exception gives errors from the JSON library or the context the same
            // form.
            throw StoreError(fmt::format("{}.{}: {}", cls.ShortName(), key, e.what()));
        }
        return;
    }
    throw StoreError(fmt::format("{}.{}: unknown field", cls.ShortName(), key));
}

// The range test runs in 64 bits before narrowing, so nothing wraps: 300 for a uint8_t exceeds 255
// and throws, as does -1, which is below 0. The field is assigned only after the test passes.
#define INTEGER_STORE(T)                                                                                              \
    void StoreValue<T>::Read(const Json& j, T& v, LoadContext&) {                                                     \
        auto x = store_detail::ReadInteger(j);                                                                        \
        if (x < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||                                           \
            (std::is_unsigned_v<T> && sizeof(T) == 8 ? false                                                          \
                                                     : x > static_cast<std::int64_t>(std::numeric_limits<T>::max()))) \
            throw StoreError(fmt::format("{} is out of range", x));                                                   \
        v = static_cast<T>(x);                                                                                        \
    }                                                                                                                 \
    void StoreValue<T>::Write(const T& v, Json& j) {                                                                  \
        j = v;                                                                                                        \
    }
// uint64_t is left out because its upper half does not fit the signed result of ReadInteger. It
// has its own Read below.
INTEGER_STORE(std::int8_t)
INTEGER_STORE(std::uint8_t)
INTEGER_STORE(std::int16_t)
INTEGER_STORE(std::uint16_t)
INTEGER_STORE(std::int32_t)
INTEGER_STORE(std::uint32_t)
INTEGER_STORE(std::int64_t)
#undef INTEGER_STORE

void StoreValue<std::uint64_t>::Read(const Json& j, std::uint64_t& v, LoadContext&) {
    // Taken directly so that values above the signed 64-bit maximum survive.
    if (j.is_number_unsigned()) {
        v = j.get<std::uint64_t>();
        return;
    }
    auto x = store_detail::ReadInteger(j);
    // What arrives here went through the signed reader: 5.0 gives 5, and -1 is refused instead of
    // wrapping to a huge number.
    if (x < 0) throw StoreError(fmt::format("{} is out of range", x));
    v = static_cast<std::uint64_t>(x);
}
void StoreValue<std::uint64_t>::Write(const std::uint64_t& v, Json& j) {
    j = v;
}

// Stricter than the integer readers: they take true as 1, but 1 is not taken as true here.
void StoreValue<bool>::Read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) Mismatch(j, "true or false");
    v = j.get<bool>();
}
void StoreValue<bool>::Write(const bool& v, Json& j) {
    j = v;
}
void StoreValue<float>::Read(const Json& j, float& v, LoadContext&) {
    v = static_cast<float>(ReadNumber(j));
}
void StoreValue<float>::Write(const float& v, Json& j) {
    j = v;
}
void StoreValue<double>::Read(const Json& j, double& v, LoadContext&) {
    v = ReadNumber(j);
}
void StoreValue<double>::Write(const double& v, Json& j) {
    j = v;
}
void StoreValue<std::string>::Read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) Mismatch(j, "a text");
    v = j.get<std::string>();
}
void StoreValue<std::string>::Write(const std::string& v, Json& j) {
    j = v;
}

void StoreValue<Vector2>::Read(const Json& j, Vector2& v, LoadContext&) {
    float f[2];
    ReadFloats(j, f, "a vector");
    v = {f[0], f[1]};
}
void StoreValue<Vector2>::Write(const Vector2& v, Json& j) {
    j = Json::array({v.x, v.y});
}
void StoreValue<Vector3>::Read(const Json& j, Vector3& v, LoadContext&) {
    // Two numbers are enough for a flat position: [3, 4] reads as (3, 4, 0). Any other length than
    // two or three throws.
    if (j.is_array() && j.size() == 2) {
        v = {static_cast<float>(ReadNumber(j[0])), static_cast<float>(ReadNumber(j[1])), 0};
        return;
    }
    float f[3];
    ReadFloats(j, f, "a vector");
    v = {f[0], f[1], f[2]};
}
void StoreValue<Vector3>::Write(const Vector3& v, Json& j) {
    j = Json::array({v.x, v.y, v.z});
}
void StoreValue<Vector4>::Read(const Json& j, Vector4& v, LoadContext&) {
    float f[4];
    ReadFloats(j, f, "a vector");
    v = {f[0], f[1], f[2], f[3]};
}
void StoreValue<Vector4>::Write(const Vector4& v, Json& j) {
    j = Json::array({v.x, v.y, v.z, v.w});
}
void StoreValue<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext&) {
    float f[4];
    ReadFloats(j, f, "a quaternion");
    // The file order is x, y, z, w, but this constructor takes w first, hence f[3] in front. [0,
    // 0, 0, 1] gives w = 1, the identity. The length is not normalised here.
    v = Quaternion(f[3], f[0], f[1], f[2]);
}
void StoreValue<Quaternion>::Write(const Quaternion& v, Json& j) {
    j = Json::array({v.x, v.y, v.z, v.w});
}
void StoreValue<Color>::Read(const Json& j, Color& v, LoadContext&) {
    // Three numbers mean an opaque colour, with alpha set to 1.
    if (j.is_array() && j.size() == 3) {
        v = {static_cast<float>(ReadNumber(j[0])), static_cast<float>(ReadNumber(j[1])),
             static_cast<float>(ReadNumber(j[2])), 1};
        return;
    }
    float f[4];
    ReadFloats(j, f, "a colour");
    v = {f[0], f[1], f[2], f[3]};
}
// Alpha is written even when it is 1, so a colour read from three numbers is written back as four.
void StoreValue<Color>::Write(const Color& v, Json& j) {
    j = Json::array({v.r, v.g, v.b, v.a});
}
void StoreValue<Rect>::Read(const Json& j, Rect& v, LoadContext&) {
    float f[4];
    ReadFloats(j, f, "a rectangle");
    v = {f[0], f[1], f[2], f[3]};
}
// Position comes before size, and Read takes its four numbers in this same order.
void StoreValue<Rect>::Write(const Rect& v, Json& j) {
    j = Json::array({v.x, v.y, v.width, v.height});
}

}  // namespace engine
