#pragma once
// How devices take part in save states.
#include <cstddef>

// Save-state visitor: hands a block of bytes to be written or filled.
typedef void (*PortStateVisitor)(void* data, size_t size);
