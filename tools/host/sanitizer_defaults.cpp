// Linked into the programs (tests, the test host) that load the built module with dlopen.
// The module brings libcurl and with it libgnutls, whose thread-local block glibc allocates
// through the malloc that AddressSanitizer replaces. The sanitizer's tracking of such blocks
// (its __tls_get_addr interceptor) then guesses the block's size from the bytes in front of
// it, which are its own allocation header, not glibc's; depending on the allocation stacks
// seen so far, the leak check at exit scans a made-up range and crashes. Without the
// interceptor the block is still found as an ordinary heap block reachable from the thread's
// vector of TLS blocks, so no leak can hide behind this; the options given in ASAN_OPTIONS
// still apply on top.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONQUIL_ADDRESS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TONQUIL_ADDRESS_CHECKED 1
#endif

#if defined(TONQUIL_ADDRESS_CHECKED)
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
