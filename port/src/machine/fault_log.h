#pragma once
// Logging and memory probing that are safe inside signal handlers: lines are
// formatted into fixed buffers and written with write(2); nothing allocates or
// takes a lock.
#include <cstddef>
#include <cstdint>

struct PortSigLine {
    char text[512];
    size_t len = 0;

    PortSigLine& Str(const char* s);
    // Lower-case hexadecimal, at least minDigits digits (like %0*lx).
    PortSigLine& Hex(uint64_t value, int minDigits = 8);
    PortSigLine& Dec(int64_t value);
};

// Remembers where "tavro.log" lies (PortConfigPath); call outside any handler,
// after the data folder is known.
void PortSigLogPrepare();
// Writes the line and a newline to standard error and to "tavro.log", at the
// end of what PortLog has written so far.
void PortSigLog(const PortSigLine& line);

// Copies n bytes from addr; false (and nothing copied) when any of them is not
// readable. Never faults.
bool PortSafeRead(uintptr_t addr, void* out, size_t n);
// Probes through a pipe instead of process_vm_readv (chosen by itself where
// that call is refused; tests force it).
void PortSafeReadUsePipe(bool usePipe);

// Finds the file mapped at addr and the offset of addr from the file's load
// base, from /proc/self/maps. False when addr lies in no file mapping.
bool PortFindModule(uintptr_t addr, char* path, size_t pathSize, uintptr_t* offset);
