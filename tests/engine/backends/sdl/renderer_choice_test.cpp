/*
 * Checks how the SDL backend decides between the accelerated and the software renderer. A request
 * is parsed from text, needsAcceleratedProbe() says whether OpenGL has to be tried at all, and
 * chooseRenderer() weighs the request against the probe's findings. Its answer carries a reason in
 * words, which the tests check along with the choice.
 */
#include <gtest/gtest.h>

#include "engine/backends/sdl/renderer_choice.h"

namespace {

using engine::RendererProbe;
using engine::RendererRequest;

TEST(RendererChoice, TheRendererStringsSayWhetherOpenGlRunsOnTheProcessor) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The AMD string also contains "LLVM", so that word alone must not mark a renderer as
    // software. An empty string counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SwiftShader Device (Subzero)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, TheCommandLineAndTheSettingNameARenderer) {
    EXPECT_EQ(engine::parseRendererRequest("gl"), RendererRequest::Accelerated);
    // Accepted with a capital letter, so the match does not depend on the case used here. Unknown
    // and empty names give no request, not a default.
    EXPECT_EQ(engine::parseRendererRequest("Software"), RendererRequest::Software);
    EXPECT_EQ(engine::parseRendererRequest("auto"), RendererRequest::Automatic);
    EXPECT_FALSE(engine::parseRendererRequest("vulkan"));
    EXPECT_FALSE(engine::parseRendererRequest(""));
}

TEST(RendererChoice, ForcedSoftwareForcedGlAndMesasSoftwareRasteriserDetected) {
    RendererProbe llvmpipe;
    llvmpipe.accelerated = true;
    llvmpipe.driver = "opengl";
    llvmpipe.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // Copied so that the two probes differ only in the renderer string, which alone must turn the
    // automatic choice.
    RendererProbe card = llvmpipe;
    card.glRenderer = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    RendererProbe none;  // no accelerated renderer could be made
    RendererProbe noDevice;
    noDevice.graphicsDevice = false;

    struct Case {
        RendererRequest request;
        const RendererProbe* probe;
        bool software;
        const char* because;
    };
    // An explicit request overrides detection in both directions: software despite a card, OpenGL
    // despite llvmpipe. The last row is the exception, as asking for acceleration falls back to
    // software when no such renderer could be made.
    const Case cases[] = {
        {RendererRequest::Automatic, &llvmpipe, true, "software rasteriser (llvmpipe"},
        {RendererRequest::Automatic, &card, false, "graphics card draws (Mesa Intel"},
        {RendererRequest::Automatic, &none, true, "no accelerated renderer"},
        {RendererRequest::Automatic, &noDevice, true, "no graphics device"},
        {RendererRequest::Software, &card, true, "software renderer was asked for"},
        {RendererRequest::Accelerated, &llvmpipe, false, "accelerated renderer was asked for"},
        {RendererRequest::Accelerated, &none, true, "none could be made"},
    };
    for (const Case& c : cases) {
        const auto choice = engine::chooseRenderer(c.request, *c.probe);
        EXPECT_EQ(choice.software, c.software) << c.because;
        // Looks for a fragment, so the rest of the reason may be reworded freely.
        EXPECT_NE(choice.reason.find(c.because), std::string::npos) << choice.reason;
    }
}

TEST(RendererChoice, OpenGlIsOnlyStartedWhenItsAnswerCanMatter) {
    // The second argument matters to the automatic request alone: Software skips the probe even
    // with true, and Accelerated runs it even with false.
    EXPECT_FALSE(engine::needsAcceleratedProbe(RendererRequest::Software, true));
    EXPECT_FALSE(engine::needsAcceleratedProbe(RendererRequest::Automatic, false));
    EXPECT_TRUE(engine::needsAcceleratedProbe(RendererRequest::Automatic, true));
    EXPECT_TRUE(engine::needsAcceleratedProbe(RendererRequest::Accelerated, false));
}

}  // namespace
