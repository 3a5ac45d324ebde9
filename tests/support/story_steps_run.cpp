/*
 * Sets up headless runs through the story's steps, with the key and mode scripts passed to the
 * child as text in its environment.
 */
#include "story_steps_run.h"

#include "test_cart.h"

namespace {

const SyntheticCart& TestCart() {
    // Built on the first call and kept, so later runs only write the image out again.
    static const SyntheticCart cart = MakeTestCart();
    return cart;
}

std::string WalkKeys(int last) {
    std::string keys;
    // At f = 20 this adds "20:A,21-29:RIGHT,", and the next A comes at 30. The trailing comma has
    // to stay, because the caller appends the closing "0" straight after it.
    for (int f = 20; f < last; f += 10)
        keys += std::to_string(f) + ":A," + std::to_string(f + 1) + "-" + std::to_string(f + 9) + ":RIGHT,";
    return keys;
}

}  // namespace

ChildOptions StoryStepRunOptions(const std::string& dataDir, const std::string& story, int quitFrame,
                                 const std::string& doneLine, const std::string& keys, const std::string& modes) {
    TestCart().WriteFile(dataDir + "/baserom.gba");
    ChildOptions o = HeadlessGameOptions(dataDir);
    o.env["TAVRO_STORY"] = story;
    o.env["TAVRO_TRACE_STORY"] = "1";
    o.env["TAVRO_TRACE_FIELD"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_KEYS"] = (keys.empty() ? WalkKeys(quitFrame) : keys + ",") + "0";
    if (!modes.empty()) o.env["TAVRO_MODE"] = modes;
    o.env["TAVRO_QUIT"] = std::to_string(quitFrame);
    if (!doneLine.empty()) o.terminateWhenSeen = doneLine;
    o.timeoutSeconds = 120;
    return o;
}

std::string BattleEnds(int first, int last) {
    std::string modes;
    for (int f = first; f <= last; f += 50) modes += (modes.empty() ? "" : ",") + std::to_string(f) + ":battleend";
    return modes;
}
