/*
 * Prepares headless runs of the game on the story cartridge and finds frames in their logs; the
 * log search relies on the mode trace that the options switch on.
 */
#include "story_run.h"

#include <cstdlib>

#include "story_cart.h"

ChildOptions StoryRunOptions(const std::string& dataDir, int event, const std::string& keys, int quitFrame) {
    StoryCart().WriteFile(dataDir + "/baserom.gba");
    ChildOptions o = HeadlessGameOptions(dataDir);
    if (event >= 0) o.env["TAVRO_STORY"] = std::to_string(event);
    o.env["TAVRO_TRACE_STORY"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    if (!keys.empty()) o.env["TAVRO_KEYS"] = keys + ",0";
    o.env["TAVRO_QUIT"] = std::to_string(quitFrame);
    o.timeoutSeconds = 90;
    return o;
}

int ModeEntryFrame(const std::string& log, const std::string& mode) {
    const std::string tail = " mode " + mode + "\n";
    size_t at = log.find(tail);
    if (at == std::string::npos) return -1;
    size_t line = log.rfind("harness: frame ", at);
    if (line == std::string::npos) return -1;
    // The 15 skips "harness: frame ", so atoi starts at the digits and stops at the space before
    // "mode".
    return atoi(log.c_str() + line + 15);
}

std::string StoryKeyTaps(const std::string& key, int first, int last, int step) {
    std::string keys;
    // A step of zero or less counts as 1, so the loop still ends.
    for (int f = first; f <= last; f += step > 0 ? step : 1)
        keys += (keys.empty() ? "" : ",") + std::to_string(f) + ":" + key;
    return keys;
}
