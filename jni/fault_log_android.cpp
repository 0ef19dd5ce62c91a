/*
 * Sends the engine's fault messages to the Android log as warnings tagged luwave.
 */
#include <android/log.h>

#include <cstdarg>

#include "engine/fault_log.h"

namespace luwave {

void logFault(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    __android_log_vprint(ANDROID_LOG_WARN, "luwave", format, arguments);
    va_end(arguments);
}

}  // namespace luwave
