#pragma once
// The sound manager's back end on the engine's audio sources and clips.
#include "host/sound/sound_source.h"

namespace vantor {

class EngineSoundBackend : public SoundBackend {
  public:
    std::unique_ptr<SoundSource> AddSource(engine::SceneObject& obj) override;
    std::unique_ptr<SoundSource> SourceOn(engine::SceneObject& obj) override;
    bool HasSource(const engine::SceneObject& obj) const override;
    std::shared_ptr<engine::Object> FileClip(const std::string& path) override;
    std::string ClipName(const engine::Object& clip) const override;
};

}  // namespace vantor
