/*
 * Adds the texture, rendering, canvas, input and audio types to the registry that
 * RegisterScriptClasses passes on, with one Register instantiation per type and no conditions. It
 * returns nothing and keeps no state of its own, so the registry reference is the only way results
 * reach the caller.
 */
#include "script/register.h"

namespace script {
/// Registers the drawing, canvas, input and sound classes for the scripts.
void RegisterMediaScriptClasses(engine::ClassRegistry& r);
}  // namespace script

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/mesh_text.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/platform/open_url.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"
#include "script/binder.h"

namespace script {

// Touch, OptionData and VertexList have no entry because stack.h marks them as described values:
// they cross to Lua as tables, by value, and are checked with lua_istable instead of against a
// class.
void RegisterMediaScriptClasses(engine::ClassRegistry& r) {
    // Register is instantiated with the type by name, so a class added to this list also needs its
    // header among the includes above.
    Register<engine::Texture>(r);
    Register<engine::Texture2D>(r);
    Register<engine::RenderTexture>(r);
    Register<engine::Sprite>(r);
    Register<engine::SpriteAtlas>(r);
    Register<engine::Shader>(r);
    Register<engine::Material>(r);
    Register<engine::Mesh>(r);
    Register<engine::Camera>(r);
    Register<engine::CommandBuffer>(r);
    Register<engine::SortingLayer>(r);
    Register<engine::Renderer>(r);
    Register<engine::MeshFilter>(r);
    Register<engine::MeshRenderer>(r);
    Register<engine::SpriteRenderer>(r);
    // Transform is already in the registry here, since RegisterScriptClasses registers it before
    // it calls this function.
    Register<engine::RectTransform>(r);
    Register<engine::Canvas>(r);
    Register<engine::CanvasScaler>(r);
    Register<engine::CanvasGroup>(r);
    Register<engine::RectMask2D>(r);
    Register<engine::Mask>(r);
    Register<engine::Graphic>(r);
    Register<engine::BaseMeshEffect>(r);
    Register<engine::RawImage>(r);
    Register<engine::Image>(r);
    Register<engine::Font>(r);
    Register<engine::Text>(r);
    Register<engine::MeshText>(r);
    Register<engine::Selectable>(r);
    Register<engine::Button>(r);
    Register<engine::Toggle>(r);
    Register<engine::Slider>(r);
    Register<engine::Dropdown>(r);
    Register<engine::InputField>(r);
    Register<engine::ScrollRect>(r);
    Register<engine::Input>(r);
    Register<engine::PointerEventData>(r);
    Register<engine::AudioClip>(r);
    Register<engine::AudioSource>(r);
    Register<engine::Application>(r);
}

}  // namespace script
