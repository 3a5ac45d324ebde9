// The cartridge header check: the input's first 192 bytes are the file's
// header; a byte after them, when there is one, says whether the file
// keeps 32 MiB (0) or takes the size in the next four bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "fuzz_target.h"
#include "port/memory.h"
#include "port/port.h"

VL_FUZZ_TARGET(cart_header) {
    uint8_t header[192] = {};
    memcpy(header, data, size < sizeof header ? size : sizeof header);
    off_t fileSize = PORT_ROM_SIZE;
    if (size > 192 && data[192] != 0) {
        uint32_t v = 0;
        for (size_t i = 193; i < 197 && i < size; i++) v |= uint32_t(data[i]) << (8 * (i - 193));
        fileSize = off_t(v % (PORT_ROM_SIZE + 2));
    }
    const std::string path = FuzzDataDir() + "/rom.gba";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    const bool written = pwrite(fd, header, sizeof header, 0) == ssize_t(sizeof header) && ftruncate(fd, fileSize) == 0;
    close(fd);
    if (!written) return 0;
    char why[160];
    const int ok = TryRomWhy(path.c_str(), why, sizeof why);
    if (ok != (memcmp(header + 0xAC, PORT_ROM_GAME_CODE, 4) == 0 && fileSize == off_t(PORT_ROM_SIZE)))
        FuzzFault("cart_header", "a dump was judged wrongly");
    if (!ok && !why[0]) FuzzFault("cart_header", "a refusal without a reason");
    return 0;
}
