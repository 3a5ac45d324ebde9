#pragma once
// The stack the game's main loop runs on: mapped below 4 GiB, because the game
// stores addresses of its locals in 32-bit words (DMA registers, pointer fields).
#include <cstddef>

#define PORT_GAME_STACK_SIZE (8u << 20)

// Maps the stack (once), switches to it and calls fn there; fn must not return.
[[noreturn]] void PortRunOnGameStack(void (*fn)());
// 1 when [p, p + size) lies inside the game stack.
int PortOnGameStack(const void* p, size_t size);
