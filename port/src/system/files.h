#pragma once
// Files of the data folder: read only when they are regular files (a FIFO or
// a device never blocks the program), and written whole through a temporary
// file beside them that replaces the old file once it is complete and on disk.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

enum PortFileStatus {
    PORT_FILE_OK,
    PORT_FILE_MISSING,      // no such file
    PORT_FILE_NOT_REGULAR,  // a folder, FIFO, device or socket
    PORT_FILE_UNREADABLE,   // there, but it cannot be opened or read
};

struct PortFileCheck {
    PortFileStatus status = PORT_FILE_MISSING;
    int error = 0;        // errno of the failure, 0 when none
    long long size = -1;  // bytes, once opened
};

// Opens a regular file for binary reading; null with the reason otherwise.
FILE* PortFileOpenRead(const char* path, PortFileCheck* check);
// Reads a regular file of at most maxSize bytes whole into out; false with
// the reason (a larger file is PORT_FILE_UNREADABLE with EFBIG).
bool PortFileReadWhole(const char* path, std::vector<unsigned char>* out, long long maxSize, PortFileCheck* check);
// Words for messages: "missing", "not a regular file", "unreadable (...)".
std::string PortFileCheckText(const PortFileCheck& check);

struct PortFileWriter {
    FILE* file = nullptr;
    std::string path, tmp;
    bool ok = false;
    int error = 0;  // errno of the first failure
    PortFileWriter() = default;
    PortFileWriter(const PortFileWriter&) = delete;
    PortFileWriter& operator=(const PortFileWriter&) = delete;
    ~PortFileWriter();  // an uncommitted write is abandoned
};

// Starts a whole-file write of path; false (with error) when the temporary
// file cannot be made.
bool PortFileWriteBegin(PortFileWriter* w, const char* path);
void PortFileWrite(PortFileWriter* w, const void* data, size_t size);
// Flushes, syncs, closes and renames over path. On any failure the temporary
// file is removed, the old file stays, and false is returned.
bool PortFileWriteCommit(PortFileWriter* w);
void PortFileWriteAbort(PortFileWriter* w);
// The whole write of one buffer.
bool PortFileWriteWhole(const char* path, const void* data, size_t size, int* error = nullptr);
// 1 when path names a folder.
bool PortFileIsFolder(const char* path);
// Words for a notice of why a write of path failed with error (as the
// writer's): a folder in the file's place or in the way of its temporary
// file, a folder that may not be written to, a full disk; else the
// system's words.
std::string PortFileWriteFailText(const std::string& path, int error);
// "a folder named <file> is in its place", for a file found to be a folder.
std::string PortFileFolderInPlaceText(const std::string& path);
// Words for a notice of why the file found at path (as check tells) is kept
// rather than written over: a folder, something other than a file, a file
// that may not or could not be read.
std::string PortFileKeptText(const std::string& path, const PortFileCheck& check);
