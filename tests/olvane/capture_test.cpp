/*
 * Feeds hand-made SDL events to CaptureHandleEvent and checks its answer, the capture state and
 * the stored setting. Start arms a capture by writing the two globals directly, and an empty
 * sCapture afterwards shows that it ended, so a further binding needs another Start. A finished
 * capture is checked twice: in memory through Ini and in tavro.ini through SavedValue.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app.h"
#include "launcher.h"
#include "olvane_fixture.h"
#include "settings.h"

namespace {

using Capture = OlvaneTest;

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Button(int button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = (Uint8)button;
    return e;
}

void Start(const char* key, bool pad) {
    sCapture = key;
    sCapturePad = pad;
}

// The newline in the search text ties the key to the start of a line, so a longer key with the
// same ending cannot match. The +2 steps over that newline and the equals sign. A missing key
// gives -12345, which differs from the real values tested here, 0 and -1 included.
int SavedValue(const std::filesystem::path& root, const std::string& key) {
    std::string text = ReadText(root / "tavro.ini");
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return -12345;
    return std::atoi(text.c_str() + at + key.size() + 2);
}

TEST_F(Capture, KeyboardCapture) {
    Start("kb_a", false);
    EXPECT_FALSE(CaptureHandleEvent(Key(SDLK_q, true)));  // auto-repeat goes on
    EXPECT_FALSE(CaptureHandleEvent(Button(3)));          // a button does not end a key capture
    EXPECT_EQ(sCapture, "kb_a");
    EXPECT_TRUE(CaptureHandleEvent(Key(SDLK_q)));
    EXPECT_TRUE(sCapture.empty());
    EXPECT_EQ(Ini("kb_a"), SDLK_q);
    EXPECT_EQ(SavedValue(root, "kb_a"), SDLK_q);

    // Delete unbinds. A key then holds 0, but a pad binding holds -1, since 0 is a real SDL button
    // number.
    Start("kb_b_2", false);
    EXPECT_TRUE(CaptureHandleEvent(Key(SDLK_DELETE)));
    EXPECT_EQ(Ini("kb_b_2"), 0);
    EXPECT_EQ(SavedValue(root, "kb_b_2"), 0);
}

TEST_F(Capture, GamepadCapture) {
    Start("pad_a", true);
    EXPECT_TRUE(CaptureHandleEvent(Key(SDLK_x)));  // a letter is swallowed, the capture goes on
    EXPECT_EQ(sCapture, "pad_a");
    EXPECT_EQ(Ini("pad_a"), 0);
    EXPECT_TRUE(CaptureHandleEvent(Button(SDL_CONTROLLER_BUTTON_DPAD_UP)));
    EXPECT_EQ(Ini("pad_a"), 11);
    EXPECT_EQ(SavedValue(root, "pad_a"), 11);

    Start("pad_b", true);
    EXPECT_TRUE(CaptureHandleEvent(Key(SDLK_DELETE)));
    EXPECT_EQ(Ini("pad_b"), -1);
    EXPECT_EQ(SavedValue(root, "pad_b"), -1);
}

TEST_F(Capture, EscapeCancelsWithoutSaving) {
    for (bool pad : {false, true}) {
        // The file has to be gone before each pass, or its absence afterwards would prove nothing
        // about the cancel.
        std::filesystem::remove(root / "tavro.ini");
        Start(pad ? "pad_l" : "kb_l", pad);
        EXPECT_TRUE(CaptureHandleEvent(Key(SDLK_ESCAPE)));
        EXPECT_TRUE(sCapture.empty());
        // These are the untouched defaults: SDL's left shoulder button is 9 and the A key is 97.
        EXPECT_EQ(Ini(pad ? "pad_l" : "kb_l"), pad ? 9 : 97);
        EXPECT_FALSE(std::filesystem::exists(root / "tavro.ini"));
    }
}

TEST_F(Capture, NothingIsConsumedWithoutACapture) {
    EXPECT_FALSE(CaptureHandleEvent(Key(SDLK_q)));
    EXPECT_FALSE(CaptureHandleEvent(Button(0)));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    Start("kb_a", false);
    EXPECT_FALSE(CaptureHandleEvent(motion));
}

}  // namespace
