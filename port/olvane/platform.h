// The few things the launcher asks of the operating system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// Folder that holds the running executable; empty when it cannot be read.
std::filesystem::path ExecutableFolder();

// True when the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is Spanish.
bool DesktopLanguageIsSpanish();

// Opens a regular file for binary reading without blocking on a FIFO or device; null for
// anything else. exists (optional) tells whether something was there at all.
FILE* OpenRegularFile(const std::filesystem::path& path, bool* exists = nullptr);

// Writes bytes to a temporary file (path + ".tmp") and renames it over path, so a failed
// write never leaves a half-written file. When the write or the rename fails, the temporary
// file it made is removed; something else under that name that could not be replaced is left.
enum class WriteResult { kOk, kWriteFailed, kRenameFailed };
// error, when given, receives the errno of a failure (0 on success).
WriteResult WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size, int* error = nullptr);
// " (reason)" for an errno, "" for 0: the tail of a notice about a failed write.
std::string ReasonSuffix(int error);

// Local time of a moment, false when it cannot be converted.
bool LocalTime(std::time_t t, std::tm& out);

// Last modification time of a file, false when it cannot be read.
bool FileModifiedTime(const std::filesystem::path& path, std::time_t& out);

// True when path names an existing regular file (following links).
bool IsFile(const std::filesystem::path& path);

// Opens a folder in the desktop's file browser (xdg-open, no shell). False when it cannot run,
// with the errno in *error.
bool OpenFolder(const std::filesystem::path& folder, int* error);

// Collects helper processes started by OpenFolder that have finished; the folders whose
// helper failed are added to *failed when given.
void ReapHelpers(std::vector<std::filesystem::path>* failed = nullptr);
