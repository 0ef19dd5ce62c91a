// The allocator replacements behind AllocationScope. They must be compiled into
// the executable itself (not a library) and the executable must export them
// (ENABLE_EXPORTS), so that Mesa and libstdc++ bind to them as well.
//
// Deallocation is not replaced: every replacement hands out memory from glibc's
// own allocator (__libc_malloc and friends), which the library's free() and
// every form of operator delete give back correctly.
#include "bench/allocation_counter.h"

#include <link.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace luwave::bench {

namespace {

// Executable segments whose calls to the allocator count as ours.
struct OwnCode {
    struct Range {
        uintptr_t begin;
        uintptr_t end;
    };
    Range ranges[8];
    int count = 0;

    bool contains(const void* address) const {
        const auto a = reinterpret_cast<uintptr_t>(address);
        for (int i = 0; i < count; ++i) {
            if (a >= ranges[i].begin && a < ranges[i].end) return true;
        }
        return false;
    }
};

// The allocator entry points are free functions called by the C library and
// by Mesa; there is no object to hold their state, so it lives here. ownCode is
// written once, before the first scope starts counting; the counters belong
// to each thread.
OwnCode ownCode;
thread_local bool counting = false;
thread_local long oursCount = 0;
thread_local long othersCount = 0;

int addOwnSegments(dl_phdr_info* info, size_t, void* data) {
    bool& first = *static_cast<bool*>(data);
    // The first object listed is the executable; the other one we own is libstdc++.
    const bool wanted = first || std::strstr(info->dlpi_name, "libstdc++") != nullptr;
    first = false;
    if (!wanted) return 0;
    for (int i = 0; i < info->dlpi_phnum && ownCode.count < 8; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        ownCode.ranges[ownCode.count++] = {begin, begin + segment.p_memsz};
    }
    return 0;
}

void findOwnCode() {
    if (ownCode.count != 0) return;
    bool first = true;
    dl_iterate_phdr(addOwnSegments, &first);
}

void note(const void* caller) {
    if (!counting) return;
    if (ownCode.contains(caller)) {
        ++oursCount;
    } else {
        ++othersCount;
    }
}

void* alignedOrThrow(size_t size, std::align_val_t alignment) {
    void* p = __libc_memalign(static_cast<size_t>(alignment), size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* orThrow(void* p) {
    if (p == nullptr) throw std::bad_alloc();  // no new_handler loop: a benchmark just stops
    return p;
}

}  // namespace

AllocationScope::AllocationScope() {
    findOwnCode();
    oursAtStart_ = oursCount;
    othersAtStart_ = othersCount;
    counting = true;
}

AllocationScope::~AllocationScope() { counting = false; }

long AllocationScope::ours() const { return oursCount - oursAtStart_; }
long AllocationScope::others() const { return othersCount - othersAtStart_; }

}  // namespace luwave::bench

using luwave::bench::note;

// valloc and pvalloc are obsolete and left alone.
extern "C" {

[[gnu::noinline]] void* malloc(size_t size) noexcept {
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

[[gnu::noinline]] void* calloc(size_t count, size_t size) noexcept {
    note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

[[gnu::noinline]] void* realloc(void* pointer, size_t size) noexcept {
    note(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

[[gnu::noinline]] void* memalign(size_t alignment, size_t size) noexcept {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

[[gnu::noinline]] void* aligned_alloc(size_t alignment, size_t size) noexcept {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

[[gnu::noinline]] int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    note(__builtin_return_address(0));
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

[[gnu::noinline]] void* operator new(size_t size) {
    note(__builtin_return_address(0));
    return luwave::bench::orThrow(__libc_malloc(size));
}

[[gnu::noinline]] void* operator new[](size_t size) {
    note(__builtin_return_address(0));
    return luwave::bench::orThrow(__libc_malloc(size));
}

[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

[[gnu::noinline]] void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

[[gnu::noinline]] void* operator new(size_t size, std::align_val_t alignment) {
    note(__builtin_return_address(0));
    return luwave::bench::alignedOrThrow(size, alignment);
}

[[gnu::noinline]] void* operator new[](size_t size, std::align_val_t alignment) {
    note(__builtin_return_address(0));
    return luwave::bench::alignedOrThrow(size, alignment);
}

[[gnu::noinline]] void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    note(__builtin_return_address(0));
    return __libc_memalign(static_cast<size_t>(alignment), size);
}

[[gnu::noinline]] void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    note(__builtin_return_address(0));
    return __libc_memalign(static_cast<size_t>(alignment), size);
}
