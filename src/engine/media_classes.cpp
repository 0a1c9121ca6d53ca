/*
 * Hands the drawing, canvas, input and sound classes to a ClassRegistry owned by the caller, one
 * Add call per type. The function has no branches and keeps no state of its own, so each call goes
 * through the same list in the same order.
 */
#include "engine/media_classes.h"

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
#include "engine/core/class_registry.h"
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

namespace engine {

// The list is written out by type and nothing here discovers classes, so a new class of these
// kinds needs both its header above and its own line below.
void RegisterMediaClasses(ClassRegistry& r) {
    r.Add<Texture>();
    r.Add<Texture2D>();
    r.Add<RenderTexture>();
    r.Add<Sprite>();
    r.Add<SpriteAtlas>();
    r.Add<Shader>();
    r.Add<Material>();
    r.Add<Mesh>();
    r.Add<Camera>();
    r.Add<CommandBuffer>();
    r.Add<SortingLayer>();
    r.Add<Renderer>();
    r.Add<MeshFilter>();
    r.Add<MeshRenderer>();
    r.Add<SpriteRenderer>();
    r.Add<RectTransform>();
    r.Add<Canvas>();
    r.Add<CanvasScaler>();
    r.Add<CanvasGroup>();
    r.Add<RectMask2D>();
    r.Add<Mask>();
    r.Add<Graphic>();
    r.Add<BaseMeshEffect>();
    r.Add<RawImage>();
    r.Add<Image>();
    r.Add<Font>();
    r.Add<Text>();
    r.Add<MeshText>();
    r.Add<Selectable>();
    r.Add<Button>();
    r.Add<Toggle>();
    r.Add<Slider>();
    r.Add<Dropdown>();
    r.Add<InputField>();
    r.Add<ScrollRect>();
    // Input describes only static functions, static properties and one static field, so this entry
    // has no per-object data behind it.
    r.Add<Input>();
    // The event data is registered, but the handler interfaces from the same header are plain C++
    // types and are not in this list.
    r.Add<PointerEventData>();
    r.Add<AudioClip>();
    r.Add<AudioSource>();
    r.Add<Application>();
}

}  // namespace engine
