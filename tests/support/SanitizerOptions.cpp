// AddressSanitizer's defaults for the programs the tests and the fuzz targets run under it.
// intercept_tls_get_addr=0: with this C library the sanitizer's own record of the dynamic TLS blocks that
// __tls_get_addr hands out can hold a block of nonsense bounds for one loaded module (seen: from 0x1b47, 0x1800001102
// bytes long), and LeakSanitizer's scan of that record at exit then crashes the thread that suspends the process
// ("Tracer caught signal 11"), so no leak check runs and the program fails. Without the record the blocks are what
// the C library allocated them as, heap blocks kept in each thread's vector of TLS blocks, which the scan of the
// thread's static TLS reaches: what they point to is still found.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
