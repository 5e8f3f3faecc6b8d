// What the sanitizers assume in the toolkit's tests. Pango loads fontconfig's own
// configuration once per process, on a thread of its own, and fontconfig's parser leaks a
// few hundred bytes while doing so: not ours to fix, nor anything a test can avoid. Full
// stacks for allocations let the suppression see where such a leak began; fontconfig keeps
// no frame pointers for the fast unwinder to follow.

#define TONQUIL_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

TONQUIL_SANITIZER_HOOK const char* __lsan_default_suppressions()
{
    return "leak:FcInitLoadConfigAndFonts\n";
}

TONQUIL_SANITIZER_HOOK const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
