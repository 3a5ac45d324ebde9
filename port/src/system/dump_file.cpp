// The checks of a cartridge dump that the game and the launcher share.
#include "system/dump_file.h"

#include <cerrno>
#include <cstring>

// Opens a cartridge dump and puts a refusal into words. PortDumpOpen leaves the opening and the
// file type to PortFileOpenRead, then tests size and header, closing the file itself when either
// is refused. On success the caller owns the file; the check carries the status, size and errno
// that PortDumpWhy turns into text.
FILE* PortDumpOpen(const char* path, PortDumpCheck* check) {
    *check = PortDumpCheck();
    PortFileCheck file;
    FILE* f = PortFileOpenRead(path, &file);
    if (!f) {
        check->error = file.error;
        check->status = file.status == PORT_FILE_MISSING       ? PORT_DUMP_MISSING
                        : file.status == PORT_FILE_NOT_REGULAR ? PORT_DUMP_NOT_REGULAR
                                                               : PORT_DUMP_UNREADABLE;
        return nullptr;
    }
    check->size = file.size;
    if (file.size != PORT_DUMP_SIZE) {
        fclose(f);
        check->status = PORT_DUMP_WRONG_SIZE;
        return nullptr;
    }
    unsigned char header[192];
    // The header read moved the position, so it is set back to the start.
    if (fread(header, 1, sizeof header, f) != sizeof header || fseek(f, 0, SEEK_SET) != 0) {
        // A short read without a stream error means the file ended early, which sets no errno of
        // its own.
        check->error = ferror(f) ? EIO : ENODATA;
        fclose(f);
        check->status = PORT_DUMP_UNREADABLE;
        return nullptr;
    }
    memcpy(check->code, header + PORT_DUMP_CODE_AT, 4);
    check->status = PORT_DUMP_OK;
    return f;
}

std::string PortDumpWhy(const PortDumpCheck& check) {
    switch (check.status) {
        case PORT_DUMP_OK: return "a 32 MiB dump";
        case PORT_DUMP_MISSING: return "not found";
        case PORT_DUMP_NOT_REGULAR: return "not a regular file";
        case PORT_DUMP_WRONG_SIZE: return std::to_string(check.size) + " bytes, not 32 MiB";
        case PORT_DUMP_UNREADABLE: break;
    }
    // strerror(0) would describe a success, so a zero error is shown as EIO.
    return std::string("unreadable (") + strerror(check.error ? check.error : EIO) + ")";
}

// Takes exactly four bytes, so code needs no terminator; the bytes 41 00 42 31 give "A?B1".
std::string PortGameCodeText(const char* code) {
    std::string text;
    for (int i = 0; i < 4; i++) {
        unsigned char c = static_cast<unsigned char>(code[i]);
        text += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return text;
}
