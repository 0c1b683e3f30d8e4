/*
 * Decides whether SDL's software or accelerated renderer draws, and says why in words. A word is
 * parsed into a request, needsAcceleratedProbe() tells whether an accelerated renderer has to be
 * tried, and chooseRenderer() weighs the request against the probe's findings. The functions keep
 * no state.
 */
#include "engine/backends/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<RendererRequest> parseRendererRequest(std::string_view word) {
    const std::string w = lower(word);
    if (w == "auto" || w == "automatic") return RendererRequest::Automatic;
    if (w == "gl" || w == "opengl" || w == "accelerated") return RendererRequest::Accelerated;
    if (w == "software") return RendererRequest::Software;
    return std::nullopt;
}

// Searches for a part of the string, in any case, so "llvmpipe (LLVM, 256 bits)" matches. An empty
// string matches nothing and counts as hardware.
bool isSoftwareRasteriser(std::string_view glRenderer) {
    const std::string r = lower(glRenderer);
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                             "microsoft basic render"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

// An explicit request for acceleration is tried even without a graphics device; an automatic one
// is not.
bool needsAcceleratedProbe(RendererRequest request, bool graphicsDevice) {
    if (request == RendererRequest::Software) return false;
    return graphicsDevice || request == RendererRequest::Accelerated;
}

// An explicit accelerated request accepts whatever renderer was made, a software rasteriser
// included. Only Automatic leaves the switch and goes through the checks below.
RendererChoice chooseRenderer(RendererRequest request, const RendererProbe& probe) {
    const std::string what = probe.glRenderer.empty() ? probe.driver : probe.glRenderer;
    switch (request) {
        case RendererRequest::Software:
            return {true, "the software renderer was asked for"};
        case RendererRequest::Accelerated:
            if (probe.accelerated) return {false, "the accelerated renderer was asked for"};
            return {true, "the accelerated renderer was asked for, but none could be made"};
        case RendererRequest::Automatic:
            break;
    }
    if (!probe.graphicsDevice) return {true, "there is no graphics device"};
    if (!probe.accelerated) return {true, "no accelerated renderer could be made"};
    if (isSoftwareRasteriser(probe.glRenderer))
        return {true, "OpenGL here is a software rasteriser (" + probe.glRenderer + ")"};
    return {false, "a graphics card draws (" + what + ")"};
}

}  // namespace engine
