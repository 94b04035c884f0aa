// The main of every test binary: headless defaults on the software GL driver, assertion reports as failures,
// sanitizer suppressions.
#include "support/AssertCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>

// LeakSanitizer: the GL driver stack and SDL keep process-lifetime allocations of their own. Suppressed by
// library only, so every leak of ours is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL.so\n"
           "leak:libGLX.so\n"
           "leak:libSDL2\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libdrm\n"
           "leak:libpulse\n"
           "leak:libasound.so\n";
}

// Test binaries never unload shared libraries: the GL driver is unloaded by an exit handler that runs before the
// leak check, and its allocations would then be reported with frames no suppression above can name.
extern "C" int dlclose(void*)
{
    return 0;
}

int main(int argc, char** argv)
{
    // Tests never need a display or a sound card; a caller may still choose other drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The read-back tests expect the exact bytes of Mesa's llvmpipe: a machine with a GPU draws through the same
    // software driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    // llvmpipe rasterises on the calling thread: its worker threads are still winding down when LeakSanitizer
    // stops the process for the exit check, and its tracer then crashes now and then on a loaded machine.
    setenv("LP_NUM_THREADS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    Orv::Test::InstallFailingAssertHandler();
    return RUN_ALL_TESTS();
}
