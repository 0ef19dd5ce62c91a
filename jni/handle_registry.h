// Process-wide registry of live controllers, keyed by the int handle that the
// Java wrapper keeps in mPointer (0 = none). A 64-bit address does not fit an
// int, so the wrapper holds a handle instead. Lookups hand out shared
// ownership: a native that is mid-call keeps its controller alive even if
// another thread destroys it meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace luwave {

template <typename T>
class HandleRegistry {
public:
    // Handles come from [first, last], both positive: registries whose ranges
    // do not overlap never hand out the same handle.
    explicit HandleRegistry(int32_t first = 1, int32_t last = INT32_MAX)
        : first_(first), last_(last), next_(first - 1) {}

    // Returns a fresh handle. Handles count upwards and wrap only after the
    // whole range, so a stale handle does not find a newer object.
    int32_t add(std::shared_ptr<T> object) {
        std::lock_guard<std::mutex> lock(mutex_);
        do { next_ = next_ >= last_ ? first_ : next_ + 1; } while (objects_.count(next_) != 0);
        objects_.emplace(next_, std::move(object));
        return next_;
    }

    std::shared_ptr<T> find(int32_t handle) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second;
    }

    // Unregisters and hands back the object (null for an unknown handle).
    std::shared_ptr<T> remove(int32_t handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(handle);
        if (it == objects_.end()) return nullptr;
        std::shared_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

    // Every registered object, as of the call.
    std::vector<std::shared_ptr<T>> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<T>> objects;
        objects.reserve(objects_.size());
        for (const auto& entry : objects_) objects.push_back(entry.second);
        return objects;
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return objects_.size();
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<int32_t, std::shared_ptr<T>> objects_;
    const int32_t first_;
    const int32_t last_;
    int32_t next_;
};

}  // namespace luwave
