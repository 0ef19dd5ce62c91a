// The handle registry behind the Java wrapper's int field.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "jni/handle_registry.h"

namespace luwave {
namespace {

// Counts live instances through a shared atomic, so a test can see the moment the last reference
// to an object is dropped.
struct Tracked {
    explicit Tracked(std::atomic<int>& alive) : alive(alive) { ++alive; }
    ~Tracked() { --alive; }
    std::atomic<int>& alive;
};

TEST(HandleRegistry, HandlesArePositiveAndNotReusedAfterRemoval) {
    HandleRegistry<int> registry;
    const int32_t first = registry.add(std::make_shared<int>(1));
    EXPECT_GT(first, 0);
    // remove gives a non-null result for a live handle and null for an unknown one, as the tests
    // below rely on.
    ASSERT_NE(registry.remove(first), nullptr);
    const int32_t second = registry.add(std::make_shared<int>(2));
    EXPECT_NE(second, first);
    EXPECT_EQ(registry.find(first), nullptr);  // stale handle finds nothing
    EXPECT_EQ(*registry.find(second), 2);
}

TEST(HandleRegistry, HandlesStayInTheirRangeAndWrapWithinIt) {
    // The registry is given a handle range; three adds fill 0x40000000 to 0x40000002 exactly, in
    // order.
    HandleRegistry<int> registry(0x40000000, 0x40000002);
    std::vector<int32_t> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(registry.add(std::make_shared<int>(i)));
    EXPECT_EQ(handles, (std::vector<int32_t>{0x40000000, 0x40000001, 0x40000002}));
    registry.remove(0x40000001);
    // With every other handle in use, wrapping can only land on the one freed.
    EXPECT_EQ(registry.add(std::make_shared<int>(3)), 0x40000001);  // wraps, skipping the live ones
}

TEST(HandleRegistry, UnknownHandlesFindNothing) {
    HandleRegistry<int> registry;
    registry.add(std::make_shared<int>(1));
    // Zero, negatives, the int32 extremes and values never issued; remove on them must leave the
    // one real entry in place.
    for (const int32_t forged : {0, -1, 2, 12345, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(registry.find(forged), nullptr) << forged;
        EXPECT_EQ(registry.remove(forged), nullptr) << forged;
    }
    EXPECT_EQ(registry.size(), 1u);
}

TEST(HandleRegistry, AFoundObjectOutlivesItsRemoval) {
    std::atomic<int> alive{0};
    HandleRegistry<Tracked> registry;
    const int32_t handle = registry.add(std::make_shared<Tracked>(alive));
    // The found pointer shares ownership, so removal alone cannot destroy the object.
    std::shared_ptr<Tracked> held = registry.find(handle);
    registry.remove(handle);
    EXPECT_EQ(alive.load(), 1);  // a caller mid-call still holds it
    held.reset();
    EXPECT_EQ(alive.load(), 0);
}

TEST(HandleRegistry, AllListsExactlyTheRegisteredObjects) {
    HandleRegistry<int> registry;
    EXPECT_TRUE(registry.all().empty());
    const int32_t first = registry.add(std::make_shared<int>(1));
    registry.add(std::make_shared<int>(2));
    registry.add(std::make_shared<int>(3));
    registry.remove(first);
    std::vector<int> values;
    for (const std::shared_ptr<int>& object : registry.all()) values.push_back(*object);
    // Sorted first, so the test does not depend on the order all() lists them in.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{2, 3}));
}

TEST(HandleRegistry, ConcurrentAddFindRemoveKeepsEveryObjectAccountedFor) {
    std::atomic<int> alive{0};
    HandleRegistry<Tracked> registry;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread adds, finds and removes its own handles 2000 times; four threads contend on
        // the registry throughout.
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const int32_t handle = registry.add(std::make_shared<Tracked>(alive));
                EXPECT_NE(registry.find(handle), nullptr);
                EXPECT_NE(registry.remove(handle), nullptr);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // All 8000 objects must be gone from the registry and destroyed.
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_EQ(alive.load(), 0);
}

}  // namespace
}  // namespace luwave
