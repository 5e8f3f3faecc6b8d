// Linked into the test programs that draw text. fontconfig leaks a few hundred bytes, once a
// process, while it loads the system's own configuration, which pango has it do on its first
// font map; the leak checker would blame whichever test came first. Loading it here, before
// any test and with leak checking paused, keeps that one leak out of every report while any
// leak of ours still shows.

#include <fontconfig/fontconfig.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONQUIL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TONQUIL_LEAK_CHECKED 1
#endif

#if defined(TONQUIL_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct FontconfigFirst
{
    FontconfigFirst()
    {
#if defined(TONQUIL_LEAK_CHECKED)
        __lsan_disable();
#endif
        FcConfigGetCurrent();
#if defined(TONQUIL_LEAK_CHECKED)
        __lsan_enable();
#endif
    }
};

const FontconfigFirst loadedFirst;

}  // namespace
