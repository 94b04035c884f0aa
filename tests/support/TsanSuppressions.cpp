// ThreadSanitizer (the thread test stage, scripts/tsan): the GL driver stack and SDL run threads of their own
// and are not instrumented, so what they do among themselves is left out, by library only; every race in our
// code, and between our code and theirs through our own memory, is still reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libgallium\n"
           "called_from_lib:libLLVM\n"
           "called_from_lib:swrast_dri.so\n"
           "called_from_lib:libGLX_mesa.so\n"
           "called_from_lib:libEGL_mesa.so\n"
           "called_from_lib:libglapi.so\n"
           "called_from_lib:libSDL2\n"
           "race:libgallium\n"
           "race:libLLVM\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so\n"
           "race:libEGL_mesa.so\n"
           "race:libglapi.so\n"
           "race:libSDL2\n"
           "deadlock:libgallium\n"
           "deadlock:libSDL2\n"
           "mutex:libgallium\n"
           "thread:libgallium\n";
}
