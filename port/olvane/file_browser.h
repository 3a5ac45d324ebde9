// The open-file dialog: a small file browser drawn as a modal window of the launcher.
#pragma once

#include <filesystem>

enum class BrowsePurpose { kNone, kInstallRom, kImportSave };

// Opens the browser for a purpose; it appears with the next frame.
void FileBrowserOpen(BrowsePurpose purpose);

bool FileBrowserIsOpen();

// Draws the browser while it is open (inside the launcher's window). Returns the purpose
// once a file has been chosen, with its path in chosen; kNone otherwise (also on cancel).
BrowsePurpose FileBrowserDraw(std::filesystem::path& chosen);

// The folder the browser shows first; the launcher's folder's parent or the home folder.
void FileBrowserSetFolder(const std::filesystem::path& folder);
