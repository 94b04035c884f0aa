// LeakSanitizer, for the test binaries and the fuzz targets alike. No allocation is suppressed: with no library
// ever unloaded (below), what the GL driver stack and SDL keep for the whole process stays reachable from their own
// data, and the leak check finds nothing of theirs. A pattern here would match any frame of an allocation's stack,
// and the unwinder stops at the first frame of a library built without frame pointers, so a library named here
// would hide every buffer it hands us that we never free (SDL's decoders return buffers that are ours to free).
// Should a library's own allocation ever need one, it is named by the library function that makes it. The check in
// tests/Platform/FMOD/SanitizerChecks keeps an unfreed SDL buffer reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "";
}

// Libraries are never unloaded: the GL driver is unloaded by an exit handler that runs before the leak check, and
// its allocations would then be reported with frames that name no function at all.
extern "C" int dlclose(void*)
{
    return 0;
}
