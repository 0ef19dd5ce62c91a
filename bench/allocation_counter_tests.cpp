// The allocation counter: one that misses allocations reports a reassuring zero.
// Built into luwave_bench_tests only outside the sanitizer builds, whose own
// malloc the counter would shadow.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bench/allocation_counter.h"

namespace luwave::bench {
namespace {

// Keeps the compiler from dropping an allocation whose result is unused.
void keep(void* p) { asm volatile("" : : "g"(p) : "memory"); }

struct AllocationCase {
    const char* name;
    std::function<void()> allocateAndFree;
};

TEST(AllocationScope, CountsEachAllocatorFormCalledFromOurCodeAsOurs) {
    const std::vector<AllocationCase> cases = {
        // One case a line.
        // clang-format off
        {"new", [] { int* p = new int(1); keep(p); delete p; }},
        {"new[]", [] { int* p = new int[8]; keep(p); delete[] p; }},
        {"nothrow new", [] { int* p = new (std::nothrow) int(1); keep(p); delete p; }},
        {"aligned new", [] {
             struct alignas(64) Line { char bytes[64]; };
             Line* p = new Line;
             keep(p);
             delete p;
         }},
        {"malloc", [] { void* p = std::malloc(32); keep(p); std::free(p); }},
        {"calloc", [] { void* p = std::calloc(4, 8); keep(p); std::free(p); }},
        {"realloc", [] { void* p = std::realloc(nullptr, 32); keep(p); std::free(p); }},
        {"aligned_alloc", [] { void* p = std::aligned_alloc(64, 128); keep(p); std::free(p); }},
        {"posix_memalign", [] {
             void* p = nullptr;
             if (posix_memalign(&p, 64, 128) == 0) keep(p);
             std::free(p);
         }},
        // Out-of-line std::string work runs in libstdc++, which counts as ours.
        {"long std::string", [] { std::string s(200, 'x'); keep(s.data()); }},
        // clang-format on
    };
    for (const AllocationCase& c : cases) {
        AllocationScope scope;
        c.allocateAndFree();
        EXPECT_EQ(scope.ours(), 1) << c.name;
        EXPECT_EQ(scope.others(), 0) << c.name;
    }
}

TEST(AllocationScope, CountsAllocationsOfOtherLibrariesAsOthers) {
    AllocationScope scope;
    char* copy = strdup("the C library allocates this one");  // libc calls malloc itself
    keep(copy);
    std::free(copy);
    EXPECT_EQ(scope.ours(), 0);
    EXPECT_EQ(scope.others(), 1);
}

TEST(AllocationScope, CountsNothingOutsideAScopeNorFreesNorOtherThreads) {
    void* before = std::malloc(16);  // made before the scope
    keep(before);
    std::atomic<int> stage{0};
    std::thread other([&stage] {
        while (stage.load() != 1) std::this_thread::yield();
        void* p = std::malloc(64);
        keep(p);
        std::free(p);
        stage.store(2);
    });
    {
        AllocationScope scope;
        std::free(before);
        stage.store(1);
        while (stage.load() != 2) std::this_thread::yield();
        EXPECT_EQ(scope.ours(), 0);
        EXPECT_EQ(scope.others(), 0);
    }
    other.join();

    void* between = std::malloc(16);  // no scope alive
    keep(between);
    std::free(between);
    AllocationScope next;
    EXPECT_EQ(next.ours(), 0);
    EXPECT_EQ(next.others(), 0);
}

}  // namespace
}  // namespace luwave::bench
