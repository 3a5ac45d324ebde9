/*
 * Gives each test a folder of its own and puts the launcher's globals back to their start values.
 * SetUp makes the folder and hands it to ResetLauncher, which sets sRoot first and loads the
 * settings last; TearDown deletes the folder. The file helpers work in binary mode, so bytes pass
 * unchanged. The dump and save makers use fixed formulas, so two calls with the same arguments
 * give equal data.
 */
#include "olvane_fixture.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <SDL.h>

#include "launcher.h"
#include "saves.h"
#include "settings.h"
#include "versions.h"

namespace fs = std::filesystem;

fs::path MakeTempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    fs::path base = fs::canonical(fs::temp_directory_path());
    // The process id separates test programs running at the same time, and the counter separates
    // calls within one. Removing the folder first clears what an earlier process with the same id
    // may have left.
    fs::path dir = base / ("olvane-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void ResetLauncher(const fs::path& root) {
    sRoot = root;
    sScale = 1.0f;
    for (VersionState& s : sState) s = VersionState{};
    sSelected = 0;
    sGameLanguage = 0;
    sUiLanguage = 2;
    sSpanish = false;
    sPage = 0;
    sLaunch = false;
    sCapture.clear();
    sCapturePad = false;
    sNotice.clear();
    sNoticeError = false;
    sNoticeTime = 0.0;
    sNoticeSticky = false;
    for (std::string& d : sDigest) d.clear();
    // Loading comes last because it reads from the new sRoot; in an empty folder it yields the
    // defaults.
    LoadIni();
}

void PutProgram(int version) {
    fs::create_directories(sRoot / "bin");
    fs::path exe = sRoot / "bin" / ProgramName(version);
    WriteText(exe, "");
    sState[version].exePath = exe;
}

void OlvaneTest::SetUp() {
    root = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ResetLauncher(root);
}

void OlvaneTest::TearDown() {
    std::error_code ec;
    // With an error code, a failed cleanup does not throw out of TearDown.
    fs::remove_all(root, ec);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened gives an empty string, so callers cannot tell it from an empty
    // file.
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::string s = ReadText(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

std::vector<uint8_t> MakeDump(const char* gameCode, size_t size) {
    std::vector<uint8_t> rom(size);
    // The shifted term moves the pattern on by one every 4096 bytes: byte 0 is 0 and byte 4096 is
    // 1. Neighbouring blocks therefore differ.
    for (size_t i = 0; i < size; ++i) rom[i] = (uint8_t)(i * 31 + (i >> 12));
    // A size too small to hold the code is allowed and simply goes without it.
    if (size >= kRomCodeOffset + 4) std::memcpy(rom.data() + kRomCodeOffset, gameCode, 4);
    return rom;
}

std::vector<uint8_t> MakeSaveImage(char versionDigit) {
    std::vector<uint8_t> image(kSaveImageSize, 0xFF);
    for (size_t r = 0; r < std::size(kFixtureRecordOffsets); ++r) {
        uint8_t* rec = image.data() + kFixtureRecordOffsets[r];
        size_t size = kFixtureRecordSizes[r];
        // Adding r makes the two records of a pair differ. The fill runs before the fixed fields,
        // which overwrite parts of it.
        for (size_t i = 26; i < size; ++i) rec[i] = (uint8_t)(i * 7 + r);
        std::memcpy(rec, kSavePrefix, kSavePrefixSize);
        rec[22] = '1';
        rec[23] = (uint8_t)versionDigit;
        if (size == 64) {
            rec[28] = 0x07;  // story-clear flags
            rec[29] = 0x03;
            rec[30] = 2;  // language
            rec[31] = 0;
        }
        // Sealing must come last, since a later change to the record would make it fail
        // SaveRecordIntact.
        SaveRecordSeal(rec, size);
    }
    return image;
}

Shot ReadBmpShot(const fs::path& path) {
    Shot shot;
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return shot;
    // Converting to 32 bits per pixel lets a row be copied straight into uint32_t values, whatever
    // format the file had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return shot;
    shot.w = s->w;
    shot.h = s->h;
    shot.px.resize(size_t(s->w) * size_t(s->h));
    // Rows are copied one by one because the surface's pitch may be larger than the width times 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&shot.px[size_t(y) * size_t(s->w)], (const uint8_t*)s->pixels + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    SDL_FreeSurface(s);
    // The top byte carries no colour in this format, so it is cleared to keep comparisons to
    // colour alone.
    for (uint32_t& p : shot.px) p &= 0xFFFFFF;
    return shot;
}
