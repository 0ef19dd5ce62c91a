// Linked into the C++ test programs of the AddressSanitizer build only: every
// library opened at run time stays loaded until the process exits.
//
// eglTerminate makes Mesa dlclose its driver (swrast_dri.so, with LLVM). What
// the driver still held then hangs off globals that are no longer mapped, and
// LeakSanitizer reports it at exit as leaked from an "<unknown module>", which no
// suppression can name. Kept loaded, the driver's globals remain roots of the
// leak check, and anything it really leaks keeps frames that name the library,
// for tests/asan/lsan.supp to match.
//
// The test programs export this definition (ENABLE_EXPORTS), so libEGL and
// Mesa's loader call it instead of the C library's.
#include <dlfcn.h>

extern "C" void* dlopen(const char* file, int mode) noexcept {
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return next(file, mode | RTLD_NODELETE);
}
