// The word list and the word tree report memory exhaustion as the
// framework's memory exception, which the engine's operations catch.
#pragma once

#include "afx/exceptions.h"

#include <new>

template <typename Work>
decltype(auto) TMRaiseMemoryException(Work&& work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
