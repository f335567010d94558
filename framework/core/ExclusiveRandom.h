#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Tessel::Utils {

// Draws items at random without repeating one until every item was drawn; then a new cycle
// starts by itself (its first draw may repeat the last one of the cycle before).
template <typename T>
class ExclusiveRandom {
public:
    explicit ExclusiveRandom(std::vector<T> items) {
        if (items.empty()) {
            throw std::invalid_argument("Items are empty.");
        }
        originalArray = std::move(items);
        elements.reserve(originalArray.size());
        Reset();
    }

    void Reset() { elements.assign(originalArray.begin(), originalArray.end()); }
    bool HasNext() const { return !elements.empty(); }

    T GetNext() {
        if (elements.empty()) {
            Reset();
        }
        int index = Engine::Random::Range(0, static_cast<int>(elements.size()));
        T item = elements[static_cast<std::size_t>(index)];
        elements.erase(elements.begin() + index);
        return item;
    }

private:
    std::vector<T> originalArray;
    std::vector<T> elements;
};

}  // namespace Tessel::Utils
