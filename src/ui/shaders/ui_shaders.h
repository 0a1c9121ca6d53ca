#pragma once
// The interface's own shaders: the grey look ("Custom/UIGray") and the two-pass blur of the interface capture
// ("Custom/UIBlur": pass 0 across, pass 1 down, each spreading its taps by _BlurSize texels).
#include <memory>

#include "engine/render/shader.h"

namespace vantor {

/// Makes both shaders known to Shader::Find in the running engine (once for each engine).
void InstallUiShaders();

}  // namespace vantor
