#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/fault_log.h"

namespace luwave {

// One fprintf per line, so lines of two threads do not interleave.
void logFault(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Drivers end their information logs with a newline.
    size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    std::fprintf(stderr, "luwave: %s\n", line);
}

}  // namespace luwave
