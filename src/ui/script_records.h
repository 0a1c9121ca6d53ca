/*
 * Converts two interface records between C++ and Lua tables through Stack specializations. Is
 * accepts a table, Check reads its keys into a fresh record, and Push leaves one new table on top
 * of the stack. Each key read is popped again, so Check leaves the stack as it found it.
 */
#pragma once
// How the interface's plain records cross to the scripts: as tables with one key per member. Included where the
// classes are registered, since that is where the binder meets them.
#include "script/stack.h"
#include "ui/form/ui_form_manager.h"
#include "ui/form/ui_node_bind.h"

namespace script {

template <>
struct Stack<vantor::UIFormManager::UIGroup> {
    // Tests only for a table, not for its keys; Check deals with missing ones.
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static vantor::UIFormManager::UIGroup Check(lua_State* L, int i, const Site& s) {
        if (!Is(L, i)) SiteError(L, i, s, "table");
        vantor::UIFormManager::UIGroup g;
        lua_getfield(L, i, "m_Name");
        // lua_isstring also accepts numbers, so a name of 12 arrives as "12". Any other type
        // leaves the name empty.
        if (lua_isstring(L, -1)) g.m_Name = lua_tostring(L, -1);
        lua_pop(L, 1);
        // The cast drops a fraction: 2.7 becomes 2.
        g.m_Depth = static_cast<int>(detail::FieldNumber(L, i, "m_Depth", 0));
        return g;
    }
    static void Push(lua_State* L, const vantor::UIFormManager::UIGroup& g) {
        lua_createtable(L, 0, 2);
        lua_pushlstring(L, g.m_Name.data(), g.m_Name.size());
        lua_setfield(L, -2, "m_Name");
        detail::SetFieldNumber(L, "m_Depth", g.m_Depth);
    }
};

template <>
struct Stack<vantor::UINodeBind::Node> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static vantor::UINodeBind::Node Check(lua_State* L, int i, const Site& s) {
        if (!Is(L, i)) SiteError(L, i, s, "table");
        vantor::UINodeBind::Node n;
        lua_getfield(L, i, "name");
        if (lua_isstring(L, -1)) n.name = lua_tostring(L, -1);
        lua_pop(L, 1);
        lua_getfield(L, i, "gameObject");
        // The value just pushed is addressed by its absolute index, lua_gettop. A nil field skips
        // the check and keeps the member's default.
        if (!lua_isnil(L, -1)) n.gameObject = Stack<engine::SceneObject*>::Check(L, lua_gettop(L), s.Within(L, i));
        lua_pop(L, 1);
        return n;
    }
    static void Push(lua_State* L, const vantor::UINodeBind::Node& n) {
        lua_createtable(L, 0, 2);
        lua_pushlstring(L, n.name.data(), n.name.size());
        // Index -2 is the table, lying under the value; lua_setfield pops that value, leaving the
        // table on top for the next key.
        lua_setfield(L, -2, "name");
        Stack<engine::Ref<engine::SceneObject>>::Push(L, n.gameObject);
        lua_setfield(L, -2, "gameObject");
    }
};

}  // namespace script
