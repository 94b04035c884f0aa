// ThreadSanitizer (the thread test stage, scripts/tsan). No report is suppressed: the GL driver and SDL are not
// instrumented, and with llvmpipe rasterising on the calling thread none of their own calls meet. A pattern here
// would match any frame of a report's stacks, the stack that created a thread included, so a whole library named
// here would hide every race of the code it calls, as naming SDL hid every race of the mixer on SDL's audio
// thread. Should a library's own intercepted calls ever need one, "called_from_lib:" with that library ignores
// only those calls. The check in tests/Platform/FMOD/SanitizerChecks keeps a race through SDL's thread reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "";
}
