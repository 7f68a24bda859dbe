#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ph::report {

// Values held once each, under a stable index: the pages of a report repeat
// a few thousand texts, styles and positions over millions of items, and an
// item keeps the indexes. Looked up by an open-addressed table of indexes, so
// that each value is stored once; `qHash(value)` and `==` decide what is the
// same value.
template <typename T>
class Interned {
public:
    // The index of `value`, stored the first time it is seen.
    std::uint32_t index(const T& value) {
        if (2 * (values_.size() + 1) > slots_.size()) rehash(slots_.empty() ? 16 : 2 * slots_.size());
        for (size_t at = slotOf(value);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at] == kFree) {
                values_.push_back(value);
                slots_[at] = std::uint32_t(values_.size() - 1);
                return slots_[at];
            }
            if (values_[slots_[at]] == value) return slots_[at];
        }
    }

    const T& operator[](std::uint32_t index) const { return values_[index]; }
    size_t size() const { return values_.size(); }

    // What the table takes in memory, less what the values own beyond themselves.
    size_t bytes() const { return values_.capacity() * sizeof(T) + slots_.capacity() * sizeof(std::uint32_t); }
    const std::vector<T>& values() const { return values_; }

private:
    static constexpr std::uint32_t kFree = UINT32_MAX;

    size_t slotOf(const T& value) const { return size_t(qHash(value, 0)) & (slots_.size() - 1); }

    void rehash(size_t slotCount) {
        slots_.assign(slotCount, kFree);
        for (std::uint32_t index = 0; index < values_.size(); ++index) {
            size_t at = slotOf(values_[index]);
            while (slots_[at] != kFree) at = (at + 1) & (slotCount - 1);
            slots_[at] = index;
        }
    }

    std::vector<T> values_;
    std::vector<std::uint32_t> slots_;  // a power of two, at most half of them taken
};

}  // namespace ph::report
