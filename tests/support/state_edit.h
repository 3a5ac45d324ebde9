#pragma once
// A state file the game wrote, changed by a test and sealed again so that the
// game loads it: the game's globals found by their symbols in the program.
#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "temp_dir.h"

struct StateEdit {
    std::string file;
    std::map<std::string, uint64_t> symbols;

    // False when `name` in `dir` was not written or the program's symbols
    // lack the data bounds.
    bool Read(const TempDir& dir, const char* name);
    // The bytes of global `symbol` from `offset` in the file, or null when
    // the program has no such symbol.
    char* At(const char* symbol, size_t offset = 0);
    template <typename T>
    T Get(const char* symbol, size_t offset = 0) {
        T v{};
        if (char* p = At(symbol, offset)) memcpy(&v, p, sizeof v);
        return v;
    }
    template <typename T>
    void Set(const char* symbol, size_t offset, const T& v) {
        if (char* p = At(symbol, offset)) memcpy(p, &v, sizeof v);
    }
    // Seals it with the key of the data folder `dir` and writes it as `name`.
    bool Write(const TempDir& dir, const char* name);
};
