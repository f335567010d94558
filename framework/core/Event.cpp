/*
 * Aborts a raise, by exception, when handlers removed so many subscribers that its next index is
 * gone.
 */
#include "framework/core/Event.h"

namespace Tessel {

void IEvent::ThrowIndexOutOfRange(std::size_t index) {
    throw std::out_of_range("Index was out of range: " + std::to_string(index));
}

}  // namespace Tessel
