/*
 * Records a chain of copies in a command buffer, hangs it on a camera event and runs one frame.
 * The result is then read from the capture texture and compared with the background colour after a
 * channel swap and a division, while the screen is checked for the untouched colour.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Pass 0 swaps red and blue; pass 1 divides by the global _BlurSize.
constexpr const char* kCopyVertex = R"(#pragma vertex
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_MVP;
out vec2 v_uv;
void main() { gl_Position = u_MVP * vec4(a_position, 1.0); v_uv = a_uv; }
#pragma fragment
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _BlurSize;
out vec4 fragColor;
)";

// The shared text ends inside the fragment stage, after its declarations, so each pass needs just
// its own main(). It is repeated after the pass marker because the second pass has its own vertex
// and fragment stages.
std::string TwoPass() {
    return std::string(kCopyVertex) + "void main() { fragColor = texture(_MainTex, v_uv).bgra; }\n#pragma pass\n" +
           kCopyVertex +
           "void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(c.rgb / _BlurSize, 1.0); }\n";
}

}  // namespace

// The capture-and-blur road: the camera's picture copied down into a small texture, then through two passes of a
// material and back, with a float set by the buffer as it runs; the screen itself is left as it was.
TEST(CommandBufferTest, CapturesTheCameraAndBlitsThroughTwoPasses) {
    Engine engine;
    auto display = Display::Open(engine, {.headless = true, .width = 100, .height = 100});
    ASSERT_TRUE(display);
    auto* cam = engine.scene().Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0.2f, 0.4f, 0.8f, 1};
    auto shader = Shader::Make("Test/TwoPass", TwoPass());
    ASSERT_EQ(shader->passCount(), 2);
    auto mat = std::make_shared<Material>(shader);
    auto capture = std::make_shared<RenderTexture>(25, 25, 24);
    ASSERT_TRUE(capture->Create());

    int full = Shader::PropertyToID("fullScreenTempRt"), temp = Shader::PropertyToID("_Temp");
    // The same name must give the same id, since the buffer and the shader meet through these ids.
    EXPECT_EQ(Shader::PropertyToID("_Temp"), temp);
    auto cb = std::make_shared<CommandBuffer>();
    cb->name = "capture ui and blur";
    cb->GetTemporaryRT(full, 0, 0, 0, 1);
    cb->Blit(RenderTargetIdentifier::CameraTarget(), full);
    cb->Blit(full, capture);
    cb->GetTemporaryRT(temp, 25, 25, 0, 1);
    // Recorded ahead of the blit with pass 1, which divides by it; commands take effect in the
    // order they were added.
    cb->SetGlobalFloat(Shader::PropertyToID("_BlurSize"), 2);
    // The picture goes out to `temp` and back because a pass can't reliably sample the texture it
    // is drawing into.
    cb->Blit(capture, temp, mat, 0);
    cb->Blit(temp, capture, mat, 1);
    cb->ReleaseTemporaryRT(full);
    cb->ReleaseTemporaryRT(temp);
    cam->AddCommandBuffer(static_cast<int>(CameraEvent::AfterForwardAlpha), cb);
    engine.Frame(1 / 60.0);

    // The background (0.2, 0.4, 0.8) becomes (0.8, 0.4, 0.2) in pass 0 and (0.4, 0.2, 0.1) in pass
    // 1. The tolerance absorbs rounding in the stored channels.
    Color c = capture->ReadBack()->GetPixel(12, 12);
    EXPECT_NEAR(c.r, 0.4f, 0.02f);
    EXPECT_NEAR(c.g, 0.2f, 0.02f);
    EXPECT_NEAR(c.b, 0.1f, 0.02f);
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(51, 102, 204));

    cam->RemoveCommandBuffer(static_cast<int>(CameraEvent::AfterForwardAlpha), cb);
    EXPECT_EQ(cam->commandBufferCount(), 0);
}
