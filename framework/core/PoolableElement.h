#pragma once

#include "framework/core/Base.h"

namespace Tessel::Core {

// The base of every pooled component. The pool calls these as an element goes out and back.
class PoolableElement : public Base {
public:
    // Each time the element is taken out, after it is activated.
    virtual void Subscribe() {}
    // Each time it is put back, first.
    virtual void Unsubscribe() {}
    // Each time it is taken out, last.
    virtual void OnRetrieved() {}
    // Each time it is put back, after Unsubscribe.
    virtual void OnReturned() {}
    // Asked once per template: whether the pool takes part in PoolsManager::ReturnAllElements.
    virtual bool IsReturnToPoolWithAllElements() { return true; }
};

}  // namespace Tessel::Core
