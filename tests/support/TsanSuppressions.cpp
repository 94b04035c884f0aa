// ThreadSanitizer (the thread test stage, scripts/tsan): the GL driver stack and SDL run threads of their own and
// are not instrumented, so a report with a frame in one of them is left out, by library only. Every race between
// our own frames is still reported. The one report seen with SDL: the audio stand-in unpauses its device (SDL's
// lock) under its runtime lock, and the callback takes the runtime lock under SDL's; before that first unpause
// SDL never runs the callback, so the two orders cannot meet.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libgallium\n"
           "race:libLLVM\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so\n"
           "race:libEGL_mesa.so\n"
           "race:libglapi.so\n"
           "race:libSDL2\n"
           "deadlock:libSDL2\n";
}
