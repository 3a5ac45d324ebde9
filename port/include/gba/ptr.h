#pragma once
// 32-bit pointer fields for records that live in GBA memory.
//
// Everything the game addresses (code, static data, the GBA region, the game
// stack) lies below 4 GiB, so a record keeps its pointers in 4 bytes as on the
// handheld. GbaPtr stores the address and reads as a native pointer.
#include <cstdint>
#include <type_traits>

// Reports an address that does not fit in 32 bits (a bug: the object lives
// outside the game's address space). Debug builds stop at once.
void PortBadPtr32(uintptr_t address);

static inline uint32_t PortPtr32(const volatile void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
#ifndef NDEBUG
    if (a > 0xFFFFFFFFu) PortBadPtr32(a);
#endif
    return static_cast<uint32_t>(a);
}

template <typename T>
struct GbaPtr {
    uint32_t addr;

    GbaPtr() = default;
    constexpr GbaPtr(std::nullptr_t) : addr(0) {}
    GbaPtr(T* p) : addr(PortPtr32(reinterpret_cast<const volatile void*>(p))) {}

    static GbaPtr FromAddress(uint32_t a) {
        GbaPtr r;
        r.addr = a;
        return r;
    }
    T* get() const { return reinterpret_cast<T*>(static_cast<uintptr_t>(addr)); }
    operator T*() const { return get(); }
    template <typename U = T, typename = std::enable_if_t<!std::is_function_v<U>>>
    U* operator->() const {
        return get();
    }
    GbaPtr& operator=(T* p) {
        addr = PortPtr32(reinterpret_cast<const volatile void*>(p));
        return *this;
    }
    GbaPtr& operator=(std::nullptr_t) {
        addr = 0;
        return *this;
    }
    explicit operator bool() const { return addr != 0; }
};

static_assert(sizeof(GbaPtr<int>) == 4);
static_assert(sizeof(GbaPtr<void(int)>) == 4);
static_assert(std::is_trivially_copyable_v<GbaPtr<int>>);
static_assert(std::is_trivially_default_constructible_v<GbaPtr<int>>);

// An address as a 32-bit word (DMA and other registers, cartridge words).
template <typename T>
static inline uint32_t GbaAddr(T* p) {
    return PortPtr32(reinterpret_cast<const volatile void*>(p));
}
template <typename T = void>
static inline T* GbaPtrFrom(uint32_t a) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(a));
}
