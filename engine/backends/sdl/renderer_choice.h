#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which of SDL's renderers draws the game. A graphics card draws fastest through OpenGL; where
// the only OpenGL is Mesa's software rasteriser (llvmpipe, softpipe), SDL's own software
// renderer drawing into the window's surface costs a fraction of it.
enum class RendererRequest { Automatic, Accelerated, Software };

// "auto", "gl" or "software" (any case); nothing for any other word.
std::optional<RendererRequest> parseRendererRequest(std::string_view word);

// What is known of the machine when the choice is made.
struct RendererProbe {
    // A graphics device node exists (/dev/dri, /dev/nvidia*): without one there is no
    // accelerated OpenGL to be had, and the accelerated renderer is not even tried.
    bool graphicsDevice = true;
    // An accelerated renderer was made; its SDL name ("opengl", "opengles2") and the
    // OpenGL implementation's GL_RENDERER string (empty when it has none).
    bool accelerated = false;
    std::string driver;
    std::string glRenderer;
};

struct RendererChoice {
    bool software = true;
    std::string reason;
};

// Whether a GL_RENDERER string names a rasteriser that runs on the processor.
bool isSoftwareRasteriser(std::string_view glRenderer);
// Whether the accelerated renderer has to be made to decide (it is not, when software was
// asked for or there is no graphics device to accelerate with).
bool needsAcceleratedProbe(RendererRequest request, bool graphicsDevice);
RendererChoice chooseRenderer(RendererRequest request, const RendererProbe& probe);

}  // namespace engine
