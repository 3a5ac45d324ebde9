/*
 * Finds out which game versions are installed and playable, and installs a cartridge dump the user
 * picks. ScanInstall fills sState from the files on disk, and InstallRom updates one entry after
 * writing the dump into roms/. StatusOf and PlayOffered answer from that state and look at the
 * disk only for the game program. The version number is the shared index into kVersions, sDigest,
 * sState and kDevDirs. ScanInstall belongs before InstallRom, which judges playability by the
 * program path the scan stored.
 */
#include "versions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <openssl/evp.h>

#include "platform.h"
#include "system/dump_file.h"

namespace fs = std::filesystem;

#ifndef OLVANE_SHA1_EU
#define OLVANE_SHA1_EU ""
#endif
#ifndef OLVANE_SHA1_US
#define OLVANE_SHA1_US ""
#endif
#ifndef OLVANE_SHA1_JP
#define OLVANE_SHA1_JP ""
#endif

// The row order is the version number: ProgramName treats 0 specially and kDevDirs follows the
// same order, so rows cannot be moved alone. The key is also written to the launcher's state file,
// so changing one would make a saved choice unknown.
const VersionInfo kVersions[kVersionCount] = {
    {"eu", "Q4XP", OLVANE_SHA1_EU, "Europa", "Europe", "EN  FR  DE  ES  IT"},
    {"us", "Q4XE", OLVANE_SHA1_US, "Am\xC3\xA9rica", "USA", "EN"},
    {"jp", "Q4XJ", OLVANE_SHA1_JP, "Jap\xC3\xB3n", "Japan", "JA"},
};

// Compared as text with Sha1Hex's result, so a digest has to be 40 lower-case hex digits.
std::array<std::string, kVersionCount> sDigest = {kVersions[0].sha1, kVersions[1].sha1, kVersions[2].sha1};

// The build folders beside the launcher's folder that hold a development build of Tavro.
static const char* const kDevDirs[kVersionCount] = {"pc", "pc-us", "pc-jp"};

std::string ProgramName(int version) {
    return version == 0 ? std::string("tavro") : std::string("tavro_") + kVersions[version].key;
}

fs::path RomPath(int version) { return sRoot / "roms" / (std::string(kVersions[version].gameCode) + ".gba"); }

// An empty file and one larger than cap both count as failures. On false after a successful open,
// out is empty; a file that cannot be opened leaves it as it was.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out, size_t cap) {
    FILE* f = OpenRegularFile(path);
    if (!f) return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        // ftell gives -1 on failure, which the test for a positive size catches before the cast to
        // unsigned.
        if (size > 0 && (unsigned long)size <= cap && std::fseek(f, 0, SEEK_SET) == 0) {
            out.resize((size_t)size);
            ok = std::fread(out.data(), 1, out.size(), f) == out.size();
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

// Any failing step returns an empty string. The callers here compare the result only with a
// non-empty digest, so a failure counts as a mismatch.
std::string Sha1Hex(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return {};
    bool ok = EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) == 1 && EVP_DigestFinal_ex(ctx, digest, &length) == 1 &&
              length == 20;
    EVP_MD_CTX_free(ctx);
    if (!ok) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

int VersionOfDump(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kRomCodeOffset + 4) return -1;
    for (int i = 0; i < kVersionCount; ++i)
        if (std::memcmp(bytes.data() + kRomCodeOffset, kVersions[i].gameCode, 4) == 0) return i;
    return -1;
}

// A dump passes when it is 32 MiB with the version's code and, where a digest is known,
// that digest.
static bool DumpIntact(const std::vector<uint8_t>& bytes, int version) {
    // Size and game code go first, so a file that fails them is not hashed.
    if (bytes.size() != kRomSize || VersionOfDump(bytes) != version) return false;
    return sDigest[version].empty() || Sha1Hex(bytes) == sDigest[version];
}

// Each version's program is looked for in bin/, then in sRoot, then in the build folder beside it.
// lastRunFailed is left as it was.
void ScanInstall() {
    for (int i = 0; i < kVersionCount; ++i) {
        std::vector<uint8_t> bytes;
        sState[i].verified = ReadFile(RomPath(i), bytes) && DumpIntact(bytes, i);
        sState[i].digestChecked = !sDigest[i].empty();
        std::string name = ProgramName(i);
        fs::path path = sRoot / "bin" / name;
        if (!IsFile(path)) path = sRoot / name;
        // If the last candidate is missing too, path stays sRoot / name, which is no file, and
        // StatusOf reports kNotPlayable for a verified ROM.
        if (!IsFile(path)) {
            fs::path dev = sRoot.parent_path() / kDevDirs[i] / "tavro";
            if (IsFile(dev)) path = dev;
        }
        sState[i].exePath = path;
    }
}

// Why a file is refused before its game code is looked at. A file of another size gets the
// one sentence for every size; one that is not there or cannot be read is told as such.
static std::string DumpRefusal(const PortDumpCheck& check) {
    switch (check.status) {
        case PORT_DUMP_MISSING: return Tr("That file was not found.", "No se encontr\xC3\xB3 ese archivo.");
        case PORT_DUMP_NOT_REGULAR:
            return Tr("That file is not a regular file (it is a folder, a FIFO or a device).",
                      "Ese archivo no es un archivo normal (es una carpeta, un FIFO o un dispositivo).");
        case PORT_DUMP_WRONG_SIZE:
            return Tr("That file is not a 32 MiB cartridge dump.",
                      "Ese archivo no es un volcado de cartucho de 32 MiB.");
        case PORT_DUMP_UNREADABLE:
        case PORT_DUMP_OK: break;
    }
    return std::string(Tr("That file cannot be read", "No se puede leer ese archivo")) +
           ReasonSuffix(check.error ? check.error : EIO) + ".";
}

// A refusal's notice, and its cause beyond the notice's words on standard error.
static bool Refuse(const std::string& notice, const fs::path& file, const std::string& cause) {
    std::fprintf(stderr, "olvane: %s not installed: %s\n", file.c_str(), cause.c_str());
    PostNotice(notice, true);
    return false;
}

// The checks come before the write, so a file they refuse leaves roms/ and sState untouched;
// sState changes only once the write has succeeded.
bool InstallRom(const fs::path& file) {
    PortDumpCheck check;
    FILE* f = PortDumpOpen(file.c_str(), &check);
    std::vector<uint8_t> bytes;
    if (f) {
        bytes.resize(kRomSize);
        // PortDumpOpen has already set a status, so a short read has to overwrite it. Without a
        // stream error the file ended early, which becomes ENODATA.
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            check.status = PORT_DUMP_UNREADABLE;
            check.error = std::ferror(f) ? EIO : ENODATA;
        }
        std::fclose(f);
    }
    if (check.status != PORT_DUMP_OK) return Refuse(DumpRefusal(check), file, PortDumpWhy(check));
    int v = VersionOfDump(bytes);
    if (v < 0)
        return Refuse(Tr("This is not a Velmark Lumens: Ledger of Echoes ROM.",
                         "No es una ROM de Velmark Lumens: Ledger of Echoes."),
                      file, "game code \"" + PortGameCodeText(check.code) + "\" is no version's");
    const VersionInfo& info = kVersions[v];
    bool checked = !sDigest[v].empty();
    if (checked && Sha1Hex(bytes) != sDigest[v])
        return Refuse(
            sSpanish ? std::string("La ROM ") + info.nameEs + " no coincide con el volcado original (SHA-1 distinto)."
                     : std::string("The ") + info.nameEn + " ROM does not match the original dump (different SHA-1).",
            file, std::string("its SHA-1 is not the ") + info.nameEn + " dump's");
    fs::path dest = RomPath(v);
    std::error_code ec;
    fs::create_directories(dest.parent_path(), ec);
    int error = ec.value();
    // A folder that could not be made: its reason, not the write's "no such folder".
    WriteResult written = ec ? WriteResult::kWriteFailed : WriteFileAtomic(dest, bytes.data(), bytes.size(), &error);
    if (written == WriteResult::kWriteFailed)
        return Refuse(Tr("Could not write to the roms folder.", "No se pudo escribir en la carpeta roms."), file,
                      "writing " + dest.string() + ".tmp: " + std::strerror(error ? error : EIO));
    if (written == WriteResult::kRenameFailed)
        return Refuse(Tr("Could not install the ROM.", "No se pudo instalar la ROM."), file,
                      "renaming it to " + dest.string() + ": " + std::strerror(error ? error : EIO));
    // Setting the entry here avoids a ScanInstall, which would read the dumps of all the versions
    // again. An earlier failed run no longer counts against the version, which also becomes the
    // selected one.
    sState[v].verified = true;
    sState[v].digestChecked = checked;
    sState[v].lastRunFailed = false;
    sSelected = v;
    std::string name = sSpanish ? info.nameEs : info.nameEn;
    // The ROM is in place even without a program to run it, so this case posts a differently
    // flagged notice but still returns true.
    if (!IsFile(sState[v].exePath))
        PostNotice(sSpanish
                       ? "ROM instalada: " + name +
                             ", pero esta compilaci\xC3\xB3n no puede jugar esa versi\xC3\xB3n (no tiene su programa)."
                       : "ROM installed: " + name +
                             ", but this build cannot play that version (it has no game program for it).",
                   true);
    else if (checked)
        PostNotice(sSpanish ? "ROM instalada y verificada: " + name : "ROM installed and verified: " + name, false);
    else
        PostNotice(
            sSpanish ? "ROM instalada: " + name +
                           " (tama\xC3\xB1o y c\xC3\xB3"
                           "digo de juego comprobados; esta compilaci\xC3\xB3n no tiene SHA-1 con el que verificarla)."
                     : "ROM installed: " + name +
                           " (size and game code checked; this build has no SHA-1 digest to verify it against).",
            false);
    return true;
}

// The order of the tests is the priority: a missing ROM hides a missing program, which hides a
// failed run. Once all three are passed, digestChecked decides between kVerified and kChecked.
VersionStatus StatusOf(int version) {
    const VersionState& s = sState[version];
    if (!s.verified) return VersionStatus::kNoRom;
    if (!IsFile(s.exePath)) return VersionStatus::kNotPlayable;
    if (s.lastRunFailed) return VersionStatus::kLastRunFailed;
    return s.digestChecked ? VersionStatus::kVerified : VersionStatus::kChecked;
}

// The kChecked literal is split after the B3 escape because the following d is a hex digit and
// would be read into the escape.
const char* StatusText(VersionStatus status) {
    switch (status) {
        case VersionStatus::kNoRom: return Tr("No ROM", "Sin ROM");
        case VersionStatus::kVerified: return Tr("Verified", "Verificada");
        // clang-format off
        case VersionStatus::kChecked: return Tr("Size and game code checked", "Tama\xC3\xB1o y c\xC3\xB3" "digo comprobados");
        // clang-format on
        case VersionStatus::kNotPlayable:
            return Tr("Cannot be played with this build", "No se puede jugar con esta compilaci\xC3\xB3n");
        case VersionStatus::kLastRunFailed: return Tr("Closed with an error", "Se cerr\xC3\xB3 con un error");
    }
    return "";
}

bool PlayOffered(int version) {
    // The range test comes first because it guards the sState index. A failed last run does not
    // withdraw the offer, and the program file is looked up on each call, so its removal shows
    // without a new scan.
    return version >= 0 && version < kVersionCount && sState[version].verified && IsFile(sState[version].exePath);
}
