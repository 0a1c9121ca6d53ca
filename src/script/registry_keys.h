#pragma once
// Addresses that key the binding layer's entries in the Lua registry.
namespace script::keys {
inline const char kMemberMeta = 0;
inline const char kMetatables = 0;
inline const char kObjects = 0;
inline const char kInt64Kind = 0;
inline const char kInt64Type = 0;
inline const char kUInt64Type = 0;
inline const char kMachine = 0;
inline const char kTraceback = 0;
}  // namespace script::keys
