// Fixtures of the launcher's tests: a fresh data folder per test, synthetic cartridge dumps
// and synthetic save images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shot_checks.h"

// Each test gets its own empty data folder as sRoot and the launcher's globals as at start.
class OlvaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path root;
};

// Resets every launcher global to its start-up value with root as the data folder.
void ResetLauncher(const std::filesystem::path& root);

// An (empty) program file where the scan finds the version's game, and that path in sState.
void PutProgram(int version);

// A folder of its own under the system's temporary folder, canonical (no symbolic links).
std::filesystem::path MakeTempFolder(const std::string& tag);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A 32 MiB cartridge image holding the game code at 0xAC and a simple pattern elsewhere.
std::vector<uint8_t> MakeDump(const char* gameCode, size_t size = 32u << 20);

// A 64 KiB save image of the European (digit '3') or other (digit '2') format: the header
// pair at 16/80 (flags 0x0307 at 28), the system pair at 144/4004, one small-file pair at
// 7872/8920 and one large-file pair at 12064/15924, every record sealed.
std::vector<uint8_t> MakeSaveImage(char versionDigit);
constexpr size_t kFixtureRecordOffsets[] = {16, 80, 144, 4004, 7872, 8920, 12064, 15924};
constexpr size_t kFixtureRecordSizes[] = {64, 64, 3860, 3860, 1048, 1048, 3860, 3860};

// A BMP the launcher's screenshot mode wrote, as a shot of XRGB pixels; empty when unreadable.
Shot ReadBmpShot(const std::filesystem::path& path);
