#pragma once
// The application constants: run modes copied from the entry component at start, fixed names and extensions, and
// the keys that the build's settings supply. Scripts read and write every field by its name; each engine holds
// its own values, starting from those below.
#include <cstdint>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/per_engine.h"

namespace vantor {

class AppConst {
    VANTOR_STATIC_CLASS(AppConst, "AppConst")

  public:
    static inline engine::PerEngine<bool> EditorMode{true};
    static inline engine::PerEngine<bool> DebugMode{false};
    static inline engine::PerEngine<bool> ExampleMode{false};
    static inline engine::PerEngine<bool> UpdateMode{false};
    static inline engine::PerEngine<bool> LuaByteMode{true};
    static inline engine::PerEngine<bool> LuaBundleMode{true};
    static inline engine::PerEngine<bool> ResEncryptMode{true};
    /// Packs the path-scrambling parameters: random-head length 8, encrypt length 16, key 0x5A.
    static constexpr std::int64_t kDefaultClientKey = 2102203132;
    static inline engine::PerEngine<std::int64_t> ClientKey{kDefaultClientKey};
    static inline engine::PerEngine<std::int32_t> AssetBundleOffset{10};
    static inline engine::PerEngine<std::string> UserId;
    static inline engine::PerEngine<std::int32_t> SocketPort{0};
    static inline engine::PerEngine<std::string> SocketAddress;
    static inline engine::PerEngine<bool> VerifyMode{false};
    static inline engine::PerEngine<bool> EnablePakFile{true};
    static inline engine::PerEngine<std::string> PakExt{".tup"};
    static inline engine::PerEngine<std::string> PakUpdateExt{".npak"};
    static inline engine::PerEngine<std::uint64_t> PakOffset{0};
    /// The AES keys of the pack names and of the pack-mode file list: settings of app.json, empty until loaded.
    static inline engine::PerEngine<std::string> PakEncryptKey;
    static inline engine::PerEngine<std::string> AesCommonKey;

    static constexpr std::int32_t TimerInterval = 1;
    static constexpr std::int32_t GameFrameRate = 30;
    static constexpr const char* AppName = "Mirt";
    static constexpr const char* LuaTempDir = "Lua/";
    static constexpr const char* AppPrefix = "Mirt_";
    static constexpr const char* ExtName = "";
    static constexpr const char* AssetDir = "StreamingAssets";
    static constexpr const char* WebUrl = "";

    /// The application's data folder followed by "/Vantor".
    static std::string FrameworkRoot();
    static const std::string& RequireAesCommonKey();
};

template <class C>
void AppConst::Describe(C& c) {
    using A = AppConst;
    c.StaticField("EditorMode", &A::EditorMode);
    c.StaticField("DebugMode", &A::DebugMode);
    c.StaticField("ExampleMode", &A::ExampleMode);
    c.StaticField("UpdateMode", &A::UpdateMode);
    c.StaticField("LuaByteMode", &A::LuaByteMode);
    c.StaticField("LuaBundleMode", &A::LuaBundleMode);
    c.StaticField("ResEncryptMode", &A::ResEncryptMode);
    c.StaticField("ClientKey", &A::ClientKey);
    c.StaticField("AssetBundleOffset", &A::AssetBundleOffset);
    c.StaticField("UserId", &A::UserId);
    c.StaticField("SocketPort", &A::SocketPort);
    c.StaticField("SocketAddress", &A::SocketAddress);
    c.StaticField("VerifyMode", &A::VerifyMode);
    c.StaticField("EnablePakFile", &A::EnablePakFile);
    c.StaticField("PakExt", &A::PakExt);
    c.StaticField("PakUpdateExt", &A::PakUpdateExt);
    c.StaticField("PakOffset", &A::PakOffset);
    c.StaticField("PakEncryptKey", &A::PakEncryptKey);
    c.StaticField("AesCommonKey", &A::AesCommonKey);
    c.Constant("TimerInterval", A::TimerInterval);
    c.Constant("GameFrameRate", A::GameFrameRate);
    c.Constant("AppName", A::AppName);
    c.Constant("LuaTempDir", A::LuaTempDir);
    c.Constant("AppPrefix", A::AppPrefix);
    c.Constant("ExtName", A::ExtName);
    c.Constant("AssetDir", A::AssetDir);
    c.Constant("WebUrl", A::WebUrl);
    c.StaticProperty("FrameworkRoot", &A::FrameworkRoot);
}

/// The registry names of the managers. Note "TimeManager", not "TimerManager".
struct ManagerName {
    static constexpr const char* Lua = "LuaManager";
    static constexpr const char* Game = "GameManager";
    static constexpr const char* Timer = "TimeManager";
    static constexpr const char* Sound = "SoundManager";
    static constexpr const char* Panel = "PanelManager";  // no manager is registered under it
    static constexpr const char* Network = "NetworkManager";
    static constexpr const char* Resource = "ResourceManager";
    static constexpr const char* Thread = "ThreadManager";
    static constexpr const char* ObjectPool = "ObjectPoolManager";
};

/// Event codes of the network layer, kept for the scripts' own use (the host reads none).
struct Protocal {
    static constexpr int Connect = 101;
    static constexpr int Exception = 102;
    static constexpr int Disconnect = 103;
    static constexpr int ConnectFail = 104;
    static constexpr int Reconnect = 105;
    static constexpr int ReconnectFail = 106;
};

/// Job keys, event names and message names.
struct NotiConst {
    static constexpr const char* START_UP = "StartUp";
    static constexpr const char* DISPATCH_MESSAGE = "DispatchMessage";
    static constexpr const char* UPDATE_MESSAGE = "UpdateMessage";
    static constexpr const char* UPDATE_EXTRACT = "UpdateExtract";
    static constexpr const char* UPDATE_DOWNLOAD = "UpdateDownload";
    static constexpr const char* UPDATE_PROGRESS = "UpdateProgress";
    static constexpr const char* UPDATE_TIMEOUT_RETRY = "UpdateTimeoutRetry";
};

}  // namespace vantor
