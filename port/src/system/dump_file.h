#pragma once
// A cartridge dump as both programs take one before using it: a regular file
// of exactly 32 MiB whose header could be read. Which game codes are welcome
// is the caller's to say; the words of a refusal are shared.
#include <cstdio>
#include <string>

#include "system/files.h"

enum { PORT_DUMP_SIZE = 32 << 20, PORT_DUMP_CODE_AT = 0xAC };

enum PortDumpStatus {
    PORT_DUMP_OK,
    PORT_DUMP_MISSING,      // no such file
    PORT_DUMP_NOT_REGULAR,  // a folder, FIFO, device or socket
    PORT_DUMP_UNREADABLE,   // there, but it cannot be opened or its header read
    PORT_DUMP_WRONG_SIZE,   // a regular file of another size
};

struct PortDumpCheck {
    PortDumpStatus status = PORT_DUMP_MISSING;
    int error = 0;        // errno when unreadable
    long long size = -1;  // bytes, once opened
    char code[5] = {};    // the game code at 0xAC, once the header was read
};

// Opens the dump for binary reading, positioned at its start; null with the
// reason otherwise. Never blocks on a FIFO.
FILE* PortDumpOpen(const char* path, PortDumpCheck* check);
// The reason in words: "not found", "not a regular file",
// "unreadable (Permission denied)", "16777216 bytes, not 32 MiB".
std::string PortDumpWhy(const PortDumpCheck& check);
// A game code as text, with bytes that are not printable shown as '?'.
std::string PortGameCodeText(const char* code);
