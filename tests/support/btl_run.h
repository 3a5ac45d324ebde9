#pragma once
// Whole-program battle runs: options for a headless game run with the battle
// trace, key scripts, checks on the log and on written screenshots.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

// Options for a headless run of the game on `dataDir` with the battle trace
// on: launcher entry `entry` ("TAVRO_BATTLE", none when empty), key script
// `keys` ("TAVRO_KEYS", none when empty; its closing 0 is added) and the quit
// frame. Ninety seconds at most unless the caller changes it.
ChildOptions BattleRunOptions(const std::string& dataDir, const std::string& entry, const std::string& keys,
                              int quitFrame);

// A `terminateWhenLog` that stops the run once battle `battle` has handed
// back to the launcher and `ready` (when given) says the log holds what the
// test reads; the frames after that would only be more battles.
std::function<bool(const std::string&)> UntilBackInLauncher(int battle,
                                                            std::function<bool(const std::string&)> ready = nullptr);

// The frame of the last "frame N" in the log, or -1.
int LastLoggedFrame(const std::string& log);

// Key presses for a script: `key` at every `step` frames from `first` up to
// `last`, each held `hold` more frames; every press starts with a comma.
std::string KeyPresses(int first, int last, int step, const std::string& key, int hold = 0);

// The run ended by itself with status 0.
void ExpectCleanExit(const ChildResult& r);

// The lines in this order in the log, each after the one before; a missing
// line is reported and the search goes on from the last line found.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines);

// The lines are in the log in this order (the quiet form of ExpectInOrder).
bool HasInOrder(const std::string& log, const std::vector<std::string>& lines);

// None of "FATAL", "error", "could not", "no memory" nor any of `more` in the log.
void ExpectNoErrorLine(const std::string& log, std::initializer_list<const char*> more = {});

// A written screenshot as 32-bit XRGB pixels; empty when it cannot be read.
std::vector<uint32_t> LoadShot(const std::string& path, int* w, int* h);

// Distinct colours of a written screenshot; 0 when it cannot be read.
size_t ColoursIn(const std::string& path);

// The square of pixels within `radius` of a point, both axes.
struct ShotRegion {
    int x, y, radius;
};
// Pixels of a written screenshot whose red, green and blue satisfy `match`,
// within `region` if given; -1 when the shot cannot be read.
long CountShotPixels(const std::string& path, const std::function<bool(uint32_t r, uint32_t g, uint32_t b)>& match,
                     std::optional<ShotRegion> region = std::nullopt);
// Pixels that differ between two written screenshots of one size; -1 when
// either cannot be read or their sizes differ.
long ShotPixelsDiffering(const std::string& a, const std::string& b);
// Pixels of a written screenshot within 12 steps of a handheld colour (BGR555).
long CountShotColour(const std::string& path, uint16_t bgr555, std::optional<ShotRegion> region = std::nullopt);
