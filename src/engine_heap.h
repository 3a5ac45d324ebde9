#pragma once
// IWRAM allocations of the engine's records, labelled with the module's name.
#include "heap.h"

// The heap's label is restored afterwards, so that later allocations are not
// attributed to the engine.
static inline void* EngineIwramAlloc(const char* label, u32 size) {
    const char* saved = GetIwramHeapName();
    SetIwramHeapName(label);
    void* p = IwramAlloc(size);
    SetIwramHeapName(saved);
    return p;
}
