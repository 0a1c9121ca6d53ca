#pragma once
// What the start-up flow needs of managers on higher floors, found in the registry by name.
#include <functional>

namespace vantor {

/// "ResourceManager": reads the bundle manifest (unless in editor mode), then calls initOK.
class IResourceHost {
  public:
    virtual ~IResourceHost() = default;
    virtual void Initialize(std::function<void()> initOK) = 0;
};

/// "NetworkManager": the hand-over starts it, shutdown unloads it.
class INetworkHost {
  public:
    virtual ~INetworkHost() = default;
    virtual void OnInit() = 0;
    virtual void Unload() = 0;
};

}  // namespace vantor
