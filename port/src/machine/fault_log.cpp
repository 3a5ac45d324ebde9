// Signal-safe log lines, memory probes and module look-up.
#include "machine/fault_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "port/config.h"

// PortSigLogPrepare fills this path ahead of time, so PortSigLog needs no path look-up inside a
// handler. Until then it is empty, and lines go to standard error alone. The descriptor beside it
// caches what OpenLogFd found, with -1 meaning nothing is cached.
static char sLogPath[PORT_PATH_MAX];
static std::atomic<int> sLogFd{-1};

// Text past 511 bytes is dropped without notice. No terminator is stored, so readers must go by
// len.
PortSigLine& PortSigLine::Str(const char* s) {
    while (*s && len < sizeof text - 1) text[len++] = *s++;
    return *this;
}

// Digits are gathered lowest first, padded with zeros, then copied in reverse: 0x1a2b with
// minDigits 8 gives "00001a2b". Padding stops at 16 digits, the size of the buffer and the most a
// 64-bit value needs.
PortSigLine& PortSigLine::Hex(uint64_t value, int minDigits) {
    char digits[16];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value);
    while (n < minDigits && n < 16) digits[n++] = '0';
    while (n > 0 && len < sizeof text - 1) text[len++] = digits[--n];
    return *this;
}

PortSigLine& PortSigLine::Dec(int64_t value) {
    char digits[20];
    int n = 0;
    // Negating as unsigned keeps the most negative value defined, since its magnitude does not fit
    // in int64_t.
    uint64_t v = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0 && len < sizeof text - 1) text[len++] = '-';
    while (n > 0 && len < sizeof text - 1) text[len++] = digits[--n];
    return *this;
}

void PortSigLogPrepare() {
    const char* path = PortConfigPath("tavro.log");
    size_t n = strlen(path);
    if (n >= sizeof sLogPath) n = sizeof sLogPath - 1;
    memcpy(sLogPath, path, n);
    sLogPath[n] = 0;
    // The cached descriptor may belong to a previous path, so the next line searches again.
    sLogFd.store(-1);
}

static void WriteAll(int fd, const char* p, size_t n) {
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // An error other than an interruption drops the rest of the text, as a handler has nowhere
        // to report it.
        if (w <= 0) return;
        p += w;
        n -= size_t(w);
    }
}

// Device and inode identify the file whatever name it was opened by; a read-only descriptor is
// turned down because the line must be written through it.
static bool IsLogFd(int fd, const struct stat& file) {
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_dev != file.st_dev || st.st_ino != file.st_ino) return false;
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// The descriptor the log already writes through, so that these lines share its
// file offset; -1 when the log file is not open in this process.
static int OpenLogFd(const struct stat& file) {
    int fd = sLogFd.load(std::memory_order_relaxed);
    // The cached number is checked on each use, because the descriptor may have been closed and
    // its number reused for another file.
    if (fd >= 0 && IsLogFd(fd, file)) return fd;
    for (fd = 3; fd < 1024; fd++) {
        if (IsLogFd(fd, file)) {
            sLogFd.store(fd, std::memory_order_relaxed);
            return fd;
        }
    }
    return -1;
}

void PortSigLog(const PortSigLine& line) {
    char buf[sizeof line.text + 1];
    memcpy(buf, line.text, line.len);
    buf[line.len] = '\n';
    // The interrupted code may be about to read errno, so it gets its value back at the end.
    int saved = errno;
    WriteAll(2, buf, line.len + 1);
    if (sLogPath[0]) {
        struct stat file;
        int fd = stat(sLogPath, &file) == 0 ? OpenLogFd(file) : -1;
        if (fd >= 0) {
            WriteAll(fd, buf, line.len + 1);
        } else if ((fd = open(sLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644)) >= 0) {
            WriteAll(fd, buf, line.len + 1);
            close(fd);
        }
    }
    errno = saved;
}

// Where process_vm_readv is refused (a seccomp filter), a write into a pipe
// does the probing: it fails with EFAULT instead of faulting.
static bool PipeRead(uintptr_t addr, void* out, size_t n) {
    static int sPipe[2] = {-1, -1};
    static std::atomic<int> sBusy{0};
    // A second caller gets false instead of waiting: a handler that interrupted the holder on the
    // same thread would spin forever.
    if (sBusy.exchange(1)) return false;
    bool ok = false;
    if (sPipe[0] >= 0 || pipe2(sPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        ok = write(sPipe[1], reinterpret_cast<const void*>(addr), n) == ssize_t(n) &&
             read(sPipe[0], out, n) == ssize_t(n);
        char drain[64];
        // Leftover bytes would be taken for the next probe's data, so the pipe is emptied; being
        // non-blocking, it ends the loop once empty.
        while (read(sPipe[0], drain, sizeof drain) > 0) {
        }
    }
    sBusy.store(0);
    return ok;
}

static std::atomic<bool> sNoVmRead{false};

void PortSafeReadUsePipe(bool usePipe) { sNoVmRead.store(usePipe); }

bool PortSafeRead(uintptr_t addr, void* out, size_t n) {
    // Rejects ranges that wrap past the top of the address space.
    if (addr + n < addr || n > 4096) return false;
    int saved = errno;
    bool ok;
    if (!sNoVmRead.load(std::memory_order_relaxed)) {
        iovec local = {out, n};
        iovec remote = {reinterpret_cast<void*>(addr), n};
        ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        ok = got == ssize_t(n);
        // Only a refusal of the call itself switches to the pipe, and it stays switched for later
        // probes. Other failures, such as an unmapped address, are the answer.
        if (got < 0 && (errno == ENOSYS || errno == EPERM))
            sNoVmRead.store(true);
        else {
            errno = saved;
            return ok;
        }
    }
    ok = PipeRead(addr, out, n);
    errno = saved;
    return ok;
}

// Moves s to the first character that is not a lower-case hex digit; false means there was no
// digit at all.
static bool ParseHex(const char*& s, uintptr_t* value) {
    uintptr_t v = 0;
    const char* start = s;
    for (;; s++) {
        char c = *s;
        if (c >= '0' && c <= '9')
            v = v * 16 + uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + uintptr_t(c - 'a' + 10);
        else
            break;
    }
    *value = v;
    return s != start;
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
static bool MatchMapLine(const char* s, uintptr_t addr, char* path, size_t pathSize, uintptr_t* offset) {
    uintptr_t start, end, fileOffset;
    if (!ParseHex(s, &start) || *s++ != '-' || !ParseHex(s, &end)) return false;
    // The end is exclusive: for 1000-2000, address 1fff matches and 2000 does not.
    if (addr < start || addr >= end) return false;
    while (*s == ' ') s++;
    while (*s && *s != ' ') s++;  // permissions
    while (*s == ' ') s++;
    if (!ParseHex(s, &fileOffset)) return false;
    for (int field = 0; field < 2; field++) {  // device, inode
        while (*s == ' ') s++;
        while (*s && *s != ' ') s++;
    }
    while (*s == ' ') s++;
    if (*s != '/') return false;  // anonymous, stack, heap, vdso
    size_t n = strlen(s);
    if (n >= pathSize) n = pathSize - 1;
    memcpy(path, s, n);
    path[n] = 0;
    *offset = addr - start + fileOffset;
    return true;
}

bool PortFindModule(uintptr_t addr, char* path, size_t pathSize, uintptr_t* offset) {
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    char line[1200];
    size_t lineLen = 0;
    bool found = false;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && !found; i++) {
            if (buf[i] != '\n') {
                // An overlong line loses its tail, but the characters are still consumed up to the
                // newline, so the next line starts clean. The partial line survives from one read
                // to the next, since a 4096-byte block can end in the middle of a line.
                if (lineLen < sizeof line - 1) line[lineLen++] = buf[i];
                continue;
            }
            line[lineLen] = 0;
            found = MatchMapLine(line, addr, path, pathSize, offset);
            lineLen = 0;
        }
        if (found) break;
    }
    close(fd);
    return found;
}
