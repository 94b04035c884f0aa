// The drivers every headless run uses: SDL's offscreen video and dummy audio, on Mesa's software GL driver. Set by
// the test main and by the fuzz targets that open a device.
#pragma once

#include <cstdlib>

namespace Orv::Test
{
// A caller may still choose other video and audio drivers.
inline void UseHeadlessDrivers()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Read-backs expect the exact bytes of Mesa's llvmpipe: a machine with a GPU draws through the same software
    // driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    // llvmpipe rasterises on the calling thread: its worker threads are still winding down when LeakSanitizer
    // stops the process for the exit check, and its tracer then crashes now and then on a loaded machine.
    setenv("LP_NUM_THREADS", "0", 0);
}
} // namespace Orv::Test
