// Stand-in for the NDK's <android/native_window.h>, which Debian's Android
// header packages lack: only what the library calls, with the NDK's
// documented signatures, for the compile-only Android stage
// (scripts/test-android). Nothing here runs.
#pragma once

#include <stdint.h>
#include <sys/cdefs.h>

__BEGIN_DECLS

struct ANativeWindow;
typedef struct ANativeWindow ANativeWindow;

void ANativeWindow_acquire(ANativeWindow* window);
void ANativeWindow_release(ANativeWindow* window);
int32_t ANativeWindow_getFormat(ANativeWindow* window);
// API 30; the library looks it up at run time rather than linking it.
int32_t ANativeWindow_setFrameRate(ANativeWindow* window, float frameRate, int8_t compatibility);

__END_DECLS
