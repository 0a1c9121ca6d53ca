/*
 * Carries values between C++ and Lua. A LuaRef anchors its value in the registry through a shared
 * Cell and reaches the state only by way of the machine's alive token, so a reference that
 * outlasts the machine pushes nil. Calls from the host end in ProtectedCall, which reports errors
 * instead of letting them escape. Stack<Value> copies plain data, turns engine proxies into object
 * values and keeps other Lua values as a LuaRef.
 */
#include "script/function.h"

#include "script/machine.h"
#include "script/registry_keys.h"

namespace script {

struct LuaRef::Cell {
    std::weak_ptr<lua_State*> alive;
    int ref = LUA_NOREF;
    const void* identity = nullptr;
    lua_State* State() const {
        auto a = alive.lock();
        return a ? *a : nullptr;
    }
    // The registry slot is released only while the state is open; after the machine closes,
    // State() is null and luaL_unref must not touch the freed state.
    ~Cell() {
        if (lua_State* L = State()) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }
};

namespace {
std::weak_ptr<lua_State*> AliveOf(lua_State* L);
}

LuaRef::LuaRef(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return;
    cell_ = std::make_shared<Cell>();
    cell_->alive = AliveOf(L);
    cell_->identity = lua_topointer(L, idx);
    // luaL_ref pops what it stores, so a copy is pushed to leave the caller's stack as it was.
    lua_pushvalue(L, idx);
    cell_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaRef::Push(lua_State* L) const {
    if (!cell_ || !cell_->State()) {
        lua_pushnil(L);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
    return true;
}

lua_State* LuaRef::State() const {
    return cell_ ? cell_->State() : nullptr;
}
const void* LuaRef::Identity() const {
    return cell_ ? cell_->identity : nullptr;
}

bool LuaFunction::ProtectedCall(lua_State* L, int nargs, int nresults) {
    // The handler has to sit below the function. With two arguments and the top at 7, the function
    // is at 5; the handler is inserted there and the function moves to 6. Removing slot 5 after
    // the call leaves the results, or the error, starting at 5.
    int fnIdx = lua_gettop(L) - nargs;
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kTraceback));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_insert(L, fnIdx);
    auto* m = Machine::From(L);
    int status = 0;
    {
        Machine::CallScope call(m);
        status = lua_pcall(L, nargs, nresults, fnIdx);
    }
    lua_remove(L, fnIdx);
    if (status == 0) return true;
    std::string err = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error object is not a string";
    lua_pop(L, 1);
    if (m) {
        m->engine().ReportUncaught("Lua", err);
    } else {
        engine::GetLogger().Write(engine::LogType::Error, err);
    }
    return false;
}

// ---- Value ----

Value::Value(engine::Object* o) {
    if (!o) return;
    ObjectValue ov;
    ov.ptr = o;
    // An object managed by a shared_ptr is kept alive by this value. Otherwise owner stays empty
    // and only the weak reference is set, which is why AsObject must check owner before using ptr.
    ov.owner = o->weak_from_this().lock();
    if (!ov.owner) ov.weak = o;
    v = std::move(ov);
}

Value::Value(std::shared_ptr<engine::Object> o) {
    if (!o) return;
    ObjectValue ov;
    ov.ptr = o.get();
    ov.owner = std::move(o);
    v = std::move(ov);
}

std::optional<double> Value::AsNumber() const {
    if (auto* d = std::get_if<double>(&v)) return *d;
    // 64-bit integers beyond 2^53 lose precision here: 9007199254740993 becomes 9007199254740992.
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return static_cast<double>(*u);
    return std::nullopt;
}

engine::Object* Value::AsObject() const {
    if (auto* o = std::get_if<ObjectValue>(&v)) return o->owner ? o->ptr : o->weak.Get();
    return nullptr;
}

Value Stack<Value>::Check(lua_State* L, int i, const Site&) {
    switch (lua_type(L, i)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, i) != 0);
        case LUA_TNUMBER:
            return Value(static_cast<double>(lua_tonumber(L, i)));
        case LUA_TSTRING: {
            std::size_t n = 0;
            const char* s = lua_tolstring(L, i, &n);
            return Value(std::string(s, n));
        }
        case kTypeCData: {
            auto k = BoxedKind(L, i);
            if (k == Int64Kind::Signed) return Value(Stack<std::int64_t>::Check(L, i, Site{"value"}));
            if (k == Int64Kind::Unsigned) {
                // Value has no constructor for unsigned 64-bit integers, so the variant is
                // assigned directly to keep the exact type.
                Value out;
                out.v = Stack<std::uint64_t>::Check(L, i, Site{"value"});
                return out;
            }
            return Value(LuaRef(L, i));
        }
        case LUA_TUSERDATA:
            if (ProxyClass(L, i)) {
                auto* p = static_cast<Proxy*>(lua_touserdata(L, i));
                // Passing the shared owner on keeps the object alive as long as the value. Without
                // an owner, a proxy whose object is gone becomes nil.
                if (p->owner) return Value(p->owner);
                return Value(p->Alive() ? p->ptr : nullptr);
            }
            return Value(LuaRef(L, i));
        default:
            return Value(LuaRef(L, i));
    }
}

void Stack<Value>::Push(lua_State* L, const Value& val) {
    std::visit(
        [L](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, Value::Nil>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<X, bool>) {
                lua_pushboolean(L, x);
            } else if constexpr (std::is_same_v<X, double>) {
                lua_pushnumber(L, x);
            } else if constexpr (std::is_same_v<X, std::int64_t>) {
                PushInt64(L, x);
            } else if constexpr (std::is_same_v<X, std::uint64_t>) {
                PushUInt64(L, x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                lua_pushlstring(L, x.data(), x.size());
            } else if constexpr (std::is_same_v<X, Value::ObjectValue>) {
                if (x.owner) {
                    PushShared(L, x.owner);
                } else {
                    PushObject(L, x.weak.Get());
                }
            } else
                x.Push(L);
        },
        val.v);
}

namespace {
std::weak_ptr<lua_State*> AliveOf(lua_State* L) {
    auto* m = Machine::From(L);
    return m ? m->AliveToken() : std::weak_ptr<lua_State*>{};
}
}  // namespace

}  // namespace script
