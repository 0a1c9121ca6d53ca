#pragma once
// The entry component of the start scene, and two small scene components.
#include <cstdint>

#include "common/app_const.h"
#include "engine/scene/component.h"

namespace vantor {

/// Copies its stored run modes into AppConst, initialises the path scrambling and starts the facade.
class Main : public engine::Component {
    VANTOR_CLASS(Main, engine::Component, "Main")

  public:
    bool m_bEditorMode = true;
    bool m_bDebugMode = true;
    bool m_bUpdateMode = false;
    bool m_bLuaByteMode = false;
    bool m_bLuaBundleMode = false;
    bool m_bEnableResEncrypt = true;
    std::int64_t m_ClientKey = AppConst::kDefaultClientKey;
    std::int32_t m_AssetBundleOffset = 10;

    void Start() override;
};

template <class C>
void Main::Describe(C& c) {
    c.NotScripted();
    c.Field("m_bEditorMode", &Main::m_bEditorMode);
    c.Field("m_bDebugMode", &Main::m_bDebugMode);
    c.Field("m_bUpdateMode", &Main::m_bUpdateMode);
    c.Field("m_bLuaByteMode", &Main::m_bLuaByteMode);
    c.Field("m_bLuaBundleMode", &Main::m_bLuaBundleMode);
    c.Field("m_bEnableResEncrypt", &Main::m_bEnableResEncrypt);
    c.Field("m_ClientKey", &Main::m_ClientKey);
    c.Field("m_AssetBundleOffset", &Main::m_AssetBundleOffset);
}

/// Keeps its object across scene loads, from its first frame.
class DontDestroy : public engine::Component {
    VANTOR_CLASS(DontDestroy, engine::Component, "DontDestroy")

  public:
    void Start() override;
};
template <class C>
void DontDestroy::Describe(C& c) {
    c.NotScripted();
}

/// Calls the Lua function Game.OnBackPressed when the escape key (the Android back key) goes down.
class ExitListener : public engine::Component {
    VANTOR_CLASS(ExitListener, engine::Component, "ExitListener")

  public:
    void Update() override;
};
template <class C>
void ExitListener::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
