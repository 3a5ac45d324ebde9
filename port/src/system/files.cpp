// Regular-file reads that never block and whole-file writes by rename.
#include "system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Opens regular files for reading, replaces whole files through a temporary one, and words the
// failures. PortFileOpenRead tests the opened descriptor and not the path, so the file tested is
// the file read; the caller closes it. A write runs from Begin through the single writes to Commit
// or Abort, with its state in a PortFileWriter: the data goes to path.tmp, which is renamed over
// path only if each step worked. The writer keeps the first error, so it is enough to look at the
// result of Begin and Commit.
FILE* PortFileOpenRead(const char* path, PortFileCheck* check) {
    *check = PortFileCheck();
    if (!path || !path[0]) {
        check->error = ENOENT;
        return nullptr;
    }
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        check->error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and
        // counts as missing.
        check->status = errno == ENOENT || errno == ENOTDIR ? PORT_FILE_MISSING : PORT_FILE_UNREADABLE;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        check->error = errno;
        check->status = PORT_FILE_UNREADABLE;
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        check->status = PORT_FILE_NOT_REGULAR;
        close(fd);
        return nullptr;
    }
    // The flag was needed for the open alone; reads get the ordinary blocking mode back.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    // The stream takes over the descriptor only when fdopen succeeds, so on failure it is closed
    // by hand.
    if (!f) {
        check->error = errno;
        check->status = PORT_FILE_UNREADABLE;
        close(fd);
        return nullptr;
    }
    check->status = PORT_FILE_OK;
    check->size = st.st_size;
    return f;
}

// A file of exactly maxSize bytes is still accepted. On each failure out is left empty, so no
// partial content reaches the caller.
bool PortFileReadWhole(const char* path, std::vector<unsigned char>* out, long long maxSize, PortFileCheck* check) {
    out->clear();
    FILE* f = PortFileOpenRead(path, check);
    if (!f) return false;
    bool ok = check->size <= maxSize;
    if (!ok) {
        check->status = PORT_FILE_UNREADABLE;
        check->error = EFBIG;
    } else {
        out->resize(size_t(check->size));
        ok = fread(out->data(), 1, out->size(), f) == out->size();
        if (!ok) {
            check->status = PORT_FILE_UNREADABLE;
            // ENODATA stands for a file that became shorter after its size was taken.
            check->error = ferror(f) ? EIO : ENODATA;
            out->clear();
        }
    }
    fclose(f);
    return ok;
}

std::string PortFileCheckText(const PortFileCheck& check) {
    switch (check.status) {
        case PORT_FILE_OK: return "readable";
        case PORT_FILE_MISSING: return "missing";
        case PORT_FILE_NOT_REGULAR: return "not a regular file";
        case PORT_FILE_UNREADABLE: break;
    }
    return std::string("unreadable (") + strerror(check.error ? check.error : EIO) + ")";
}

// Only the first failure is recorded, because later ones may just follow from it. It reads errno,
// so it must run right after the failing call.
static void Fail(PortFileWriter* w) {
    if (w->ok) w->error = errno ? errno : EIO;
    w->ok = false;
}

// An unfinished write on the same writer is dropped first, so a writer can be used again for
// another path.
bool PortFileWriteBegin(PortFileWriter* w, const char* path) {
    PortFileWriteAbort(w);
    w->error = 0;
    if (!path || !path[0]) {
        w->error = ENOENT;
        return false;
    }
    w->path = path;
    w->tmp = w->path + ".tmp";
    // A stale temporary file is ours; whatever it is, it is replaced, and
    // O_EXCL keeps a link planted there from redirecting the write.
    unlink(w->tmp.c_str());
    int fd = open(w->tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0 || !(w->file = fdopen(fd, "wb"))) {
        // Saved before close and unlink, which may change errno.
        w->error = errno;
        if (fd >= 0) close(fd);
        unlink(w->tmp.c_str());
        return false;
    }
    w->ok = true;
    return true;
}

void PortFileWrite(PortFileWriter* w, const void* data, size_t size) {
    if (w->ok && size && fwrite(data, 1, size, w->file) != size) Fail(w);
}

// The stream is closed even after a failure, and a failing fclose counts too, since it can report
// a late write error. The rename comes last, so the old file stays whole until then. A second call
// returns false because file is null by then.
bool PortFileWriteCommit(PortFileWriter* w) {
    if (!w->file) return false;
    if (w->ok && fflush(w->file) != 0) Fail(w);
    if (w->ok && fsync(fileno(w->file)) != 0) Fail(w);  // on disk before it replaces the old file
    if (fclose(w->file) != 0) Fail(w);
    w->file = nullptr;
    if (w->ok && rename(w->tmp.c_str(), w->path.c_str()) != 0) Fail(w);
    if (!w->ok) unlink(w->tmp.c_str());
    bool ok = w->ok;
    w->ok = false;
    return ok;
}

void PortFileWriteAbort(PortFileWriter* w) {
    if (!w->file) return;
    fclose(w->file);
    w->file = nullptr;
    w->ok = false;
    unlink(w->tmp.c_str());
}

// A writer that goes out of scope without a commit leaves the old file as it was.
PortFileWriter::~PortFileWriter() { PortFileWriteAbort(this); }

bool PortFileWriteWhole(const char* path, const void* data, size_t size, int* error) {
    PortFileWriter w;
    bool ok = PortFileWriteBegin(&w, path);
    PortFileWrite(&w, data, size);
    ok = ok && PortFileWriteCommit(&w);
    if (error) *error = w.error;
    return ok;
}

bool PortFileIsFolder(const char* path) {
    // stat follows links, so a link to a folder counts as a folder.
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PortFileFolderInPlaceText(const std::string& path) {
    return "a folder named " + BaseName(path) + " is in its place";
}

std::string PortFileWriteFailText(const std::string& path, int error) {
    const std::string tmp = path + ".tmp";
    switch (error) {
        // A folder at the temporary name survives unlink and makes the O_EXCL open fail with
        // EEXIST; a folder at path itself makes the rename fail with EISDIR.
        case EEXIST:
        case EISDIR:
        case ENOTEMPTY:
            // The temporary file could not replace what is at its name, or
            // the finished file could not replace a folder.
            if (PortFileIsFolder(tmp.c_str())) return "a folder named " + BaseName(tmp) + " is in the way";
            if (PortFileIsFolder(path.c_str())) return PortFileFolderInPlaceText(path);
            break;
        case EACCES:
        case EPERM: return "no permission to write in its folder";
        case EROFS: return "its folder is on a read-only disk";
        case ENOENT:
        case ENOTDIR: return "its folder is no longer there";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        default: break;
    }
    // Also reached from the folder cases above when neither name turns out to be a folder by now.
    return strerror(error ? error : EIO);
}

std::string PortFileKeptText(const std::string& path, const PortFileCheck& check) {
    if (check.status == PORT_FILE_NOT_REGULAR)
        return PortFileIsFolder(path.c_str()) ? PortFileFolderInPlaceText(path)
                                              : "something other than a file is in its place";
    if (check.error == EACCES || check.error == EPERM) return "no permission to read the file there, so it is kept";
    return "the file there could not be read, so it is kept";
}
