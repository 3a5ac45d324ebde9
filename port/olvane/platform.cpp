/*
 * Covers what the launcher needs from a Linux system: finding its own folder, reading the
 * language, opening and replacing files, and showing a folder through xdg-open. Failures come back
 * as return values and error numbers, for the caller to put into words. OpenFolder and ReapHelpers
 * share the list of running helpers: one adds to it, the other must be called from time to time to
 * empty it. No lock guards that list, so both belong on the same thread.
 */
#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

struct Helper {
    pid_t pid;
    fs::path folder;
};
static std::vector<Helper> sHelpers;

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

// The first variable that is set and not empty decides alone: LANGUAGE=en with LANG=es_ES.UTF-8
// gives false. The character after "es" must end or separate the code, so "est" does not count.
bool DesktopLanguageIsSpanish() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        return v[0] == 'e' && v[1] == 's' && (v[2] == 0 || v[2] == '_' || v[2] == '.' || v[2] == ':' || v[2] == '@');
    }
    return false;
}

FILE* OpenRegularFile(const fs::path& path, bool* exists) {
    if (exists) *exists = false;
    // O_NONBLOCK: a FIFO without a writer would otherwise block the launcher.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Any other error, such as a denied permission, means that something is there but cannot
        // be opened.
        if (exists) *exists = errno != ENOENT && errno != ENOTDIR;
        return nullptr;
    }
    if (exists) *exists = true;
    struct stat st;
    FILE* f = nullptr;
    // Checks the opened descriptor and not the path, so the answer is about the very file that
    // will be read.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        f = fdopen(fd, "rb");
    }
    // fdopen takes the descriptor over only when it succeeds; otherwise it is still ours to close.
    if (!f) close(fd);
    return f;
}

std::string ReasonSuffix(int error) { return error ? std::string(" (") + std::strerror(error) + ")" : std::string(); }

WriteResult WriteFileAtomic(const fs::path& path, const void* data, size_t size, int* error) {
    fs::path tmp = path;
    tmp += ".tmp";
    WriteResult result = WriteResult::kOk;
    int failure = 0;
    // A stale temporary file (even a FIFO or a link) is replaced, never written through.
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    bool created = fd >= 0;
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        failure = errno;
        if (fd >= 0) close(fd);
        result = WriteResult::kWriteFailed;
    } else {
        bool ok = std::fwrite(data, 1, size, f) == size;
        // The first errno is kept, as the later steps may overwrite it.
        if (!ok && !failure) failure = errno;
        ok = std::fflush(f) == 0 && ok;
        ok = ok && fsync(fileno(f)) == 0;  // on disk before it replaces the old file
        if (!ok && !failure) failure = errno;
        // Runs even after a failed write, since it also releases the descriptor.
        ok = std::fclose(f) == 0 && ok;
        if (!ok && !failure) failure = errno;
        if (!ok) {
            result = WriteResult::kWriteFailed;
        } else if (std::rename(tmp.c_str(), path.c_str()) != 0) {
            failure = errno;
            result = WriteResult::kRenameFailed;
        }
    }
    if (error) *error = result == WriteResult::kOk ? 0 : failure;
    // Only a temporary file of this write is removed: whatever else holds its name stays.
    if (result != WriteResult::kOk && created) unlink(tmp.c_str());
    return result;
}

bool LocalTime(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

bool FileModifiedTime(const fs::path& path, std::time_t& out) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    out = st.st_mtime;
    return true;
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool OpenFolder(const fs::path& folder, int* error) {
    std::string arg = folder.string();
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid;
    // posix_spawnp returns the error number itself instead of setting errno.
    int result = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    *error = result;
    if (result != 0) return false;
    sHelpers.push_back({pid, folder});
    return true;
}

void ReapHelpers(std::vector<fs::path>* failed) {
    for (size_t i = 0; i < sHelpers.size();) {
        int status;
        pid_t r = waitpid(sHelpers[i].pid, &status, WNOHANG);
        // Still running, so it stays in the list.
        if (r == 0) {
            ++i;
            continue;
        }
        bool ok = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok && r > 0 && failed) failed->push_back(sHelpers[i].folder);
        // The last entry fills the gap and i stays put, so that entry is checked next: with A
        // finished, A B C becomes C B.
        sHelpers[i] = sHelpers.back();
        sHelpers.pop_back();
    }
}
