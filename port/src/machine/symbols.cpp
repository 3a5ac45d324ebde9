// The program's own symbol table, read once from /proc/self/exe: the sets a
// state file's function and record pointers must belong to.
#include "port/state_check.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "port/port.h"

#if VL_SANITIZE_BUILD
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Object {
    uintptr_t start, size;
};

struct Symbols {
    bool loaded = false;
    std::vector<uintptr_t> functions;  // sorted entry addresses
    std::vector<Object> objects;       // sorted by start
};

bool ReadAt(int fd, void* out, size_t size, off_t at) {
    char* p = static_cast<char*>(out);
    while (size) {
        ssize_t n = pread(fd, p, size, at);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

// The static symbol table (.symtab) of the executable; a stripped program has
// none, and then no function or record pointer passes.
void Load(Symbols* s) {
    s->loaded = true;
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    Elf64_Ehdr eh;
    std::vector<Elf64_Shdr> sections;
    if (ReadAt(fd, &eh, sizeof eh, 0) && memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 &&
        eh.e_shentsize == sizeof(Elf64_Shdr) && eh.e_shnum > 0) {
        sections.resize(eh.e_shnum);
        if (!ReadAt(fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), off_t(eh.e_shoff))) sections.clear();
    }
    for (const Elf64_Shdr& sh : sections) {
        if (sh.sh_type != SHT_SYMTAB || sh.sh_entsize != sizeof(Elf64_Sym)) continue;
        std::vector<Elf64_Sym> syms(sh.sh_size / sizeof(Elf64_Sym));
        if (!ReadAt(fd, syms.data(), syms.size() * sizeof(Elf64_Sym), off_t(sh.sh_offset))) continue;
        for (const Elf64_Sym& sym : syms) {
            if (sym.st_shndx == SHN_UNDEF || sym.st_value == 0) continue;
            int type = ELF64_ST_TYPE(sym.st_info);
            if (type == STT_FUNC) s->functions.push_back(sym.st_value);
            if (type == STT_OBJECT && sym.st_size) s->objects.push_back({sym.st_value, sym.st_size});
        }
    }
    close(fd);
    std::sort(s->functions.begin(), s->functions.end());
    std::sort(s->objects.begin(), s->objects.end(), [](const Object& a, const Object& b) { return a.start < b.start; });
    if (s->functions.empty()) PortLog("state: the program has no symbol table; states cannot be checked");
}

Symbols& Get() {
    static Symbols s;
    if (!s.loaded) Load(&s);
    return s;
}

// Under clang's AddressSanitizer a global's symbol size takes in the red
// zone after it: those bytes are no part of the object.
bool OutsideRedZones(const void* p, size_t size) {
#if VL_SANITIZE_BUILD
    return __asan_region_is_poisoned(const_cast<void*>(p), size) == nullptr;
#else
    (void)p, (void)size;
    return true;
#endif
}

}  // namespace

bool PortIsFunctionEntry(const void* p) {
    const Symbols& s = Get();
    return std::binary_search(s.functions.begin(), s.functions.end(), reinterpret_cast<uintptr_t>(p));
}

const uintptr_t* PortFunctionEntries(size_t* count) {
    const Symbols& s = Get();
    *count = s.functions.size();
    return s.functions.data();
}

bool PortIsObjectElement(const void* p, size_t size) {
    const Symbols& s = Get();
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    if (!size) return false;
    // The last object starting at or before p; objects of one program do not overlap.
    auto it = std::upper_bound(s.objects.begin(), s.objects.end(), a,
                               [](uintptr_t v, const Object& o) { return v < o.start; });
    if (it == s.objects.begin()) return false;
    const Object& o = *(it - 1);
    const uintptr_t at = a - o.start;
    return at < o.size && at % size == 0 && o.size - at >= size && OutsideRedZones(p, size);
}

bool PortIsWithinObject(const void* p, size_t size) {
    const Symbols& s = Get();
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    auto it = std::upper_bound(s.objects.begin(), s.objects.end(), a,
                               [](uintptr_t v, const Object& o) { return v < o.start; });
    if (it == s.objects.begin()) return false;
    const Object& o = *(it - 1);
    const uintptr_t at = a - o.start;
    return at < o.size && size <= o.size - at && OutsideRedZones(p, size);
}
