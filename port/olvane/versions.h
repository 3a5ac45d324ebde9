// The three versions of the game, the start-up scan of what is installed, and the
// installation of a user's cartridge dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher.h"

struct VersionInfo {
    const char* key;       // names the version in olvane.ini and in program names
    const char* gameCode;  // cartridge header code at 0xAC; names the installed dump
    const char* sha1;      // digest of the one correct dump, filled at build time ("" = none)
    const char* nameEs;
    const char* nameEn;
    const char* languages;  // shown on the version rows
};

extern const VersionInfo kVersions[kVersionCount];

// The digests the checks use: kVersions' build-time digests, replaceable by tests.
extern std::array<std::string, kVersionCount> sDigest;

constexpr size_t kRomSize = 32u << 20;  // PORT_DUMP_SIZE, the size both programs take
constexpr size_t kRomCodeOffset = 0xAC;
constexpr size_t kReadFileCap = 64u << 20;

// Tavro's program name for a version ("tavro", "tavro_us", "tavro_jp").
std::string ProgramName(int version);

// sRoot/roms/<game code>.gba
std::filesystem::path RomPath(int version);

// For each version: is its dump installed and intact, and where is its program.
void ScanInstall();

// Checks a dump (size, game code, digest) and copies it to RomPath; posts the notice;
// on success selects that version. Returns true on success.
bool InstallRom(const std::filesystem::path& file);

// What a version's row says about it.
enum class VersionStatus {
    kNoRom,          // nothing installed, or the installed dump failed its checks
    kVerified,       // its digest matched and its program is here
    kChecked,        // size and game code checked (no digest in this build); its program is here
    kNotPlayable,    // installed, but this build has no game program for that version
    kLastRunFailed,  // the game's last start from here ended with an error
};
VersionStatus StatusOf(int version);
// The row's words for a status, in the current language.
const char* StatusText(VersionStatus status);
// PLAY is offered for the version: its dump passed and its program exists.
bool PlayOffered(int version);

// Reads a whole file. False when it cannot be opened, is empty, is larger than cap (checked
// before reading) or cannot be read completely.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& out, size_t cap = kReadFileCap);

// SHA-1 as 40 lower-case hex digits; empty when the digest cannot be computed.
std::string Sha1Hex(const std::vector<uint8_t>& bytes);

// The version whose game code a dump holds at 0xAC, or -1.
int VersionOfDump(const std::vector<uint8_t>& bytes);
