// The talking portraits, the message window's map blocks and the message
// texts of the placeholder scripts.
//
// PLACEHOLDER DATA: the 62 portraits and their expressions, the window's
// blocks and the texts are synthetic-cartridge placeholders
// (data/evt_assets.h); a complete data set replaces them.
#include "anim.h"
#include "evt/evt_data.h"
#include "evt_assets.h"
#include "msg/engine_calls.h"

namespace {

constexpr MsgFaceAnim kPlaceholderFace[EVT_PORTRAIT_EXPRESSIONS] = {
    {EVT_PORTRAIT_TILES_ADDR, EVT_PORTRAIT_PALETTE_ADDR, EVT_PORTRAIT_GFX_ADDR, EVT_PORTRAIT_ANIMS_ADDR, 2,
     ANIM_FLAG_LOOP},
    {EVT_PORTRAIT_TILES_ADDR, EVT_PORTRAIT_PALETTE_ADDR, EVT_PORTRAIT_GFX_ADDR, EVT_PORTRAIT_ANIMS_ADDR, 1,
     ANIM_FLAG_LOOP},
};

#define F8                                                                                                      \
    kPlaceholderFace, kPlaceholderFace, kPlaceholderFace, kPlaceholderFace, kPlaceholderFace, kPlaceholderFace, \
        kPlaceholderFace, kPlaceholderFace
#define E8                                                                                                  \
    EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS, \
        EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS, EVT_PORTRAIT_EXPRESSIONS

}  // namespace

const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT] = {
    F8,
    F8,
    F8,
    F8,
    F8,
    F8,
    F8,
    kPlaceholderFace,
    kPlaceholderFace,
    kPlaceholderFace,
    kPlaceholderFace,
    kPlaceholderFace,
    kPlaceholderFace,
};
const u8 gMsgFaceExpressionCounts[MSG_FACE_PORTRAIT_COUNT] = {
    E8,
    E8,
    E8,
    E8,
    E8,
    E8,
    E8,
    EVT_PORTRAIT_EXPRESSIONS,
    EVT_PORTRAIT_EXPRESSIONS,
    EVT_PORTRAIT_EXPRESSIONS,
    EVT_PORTRAIT_EXPRESSIONS,
    EVT_PORTRAIT_EXPRESSIONS,
    EVT_PORTRAIT_EXPRESSIONS,
};
const u32 gMsgwinMapBlocks[4] = {EVT_MSGWIN_BLOCKS_ADDR(0), EVT_MSGWIN_BLOCKS_ADDR(1), EVT_MSGWIN_BLOCKS_ADDR(2),
                                 EVT_MSGWIN_BLOCKS_ADDR(3)};

// Text bytes: 0x1F breaks a line; a page holds three lines. The layout
// breaks a line wider than the window wherever it overflows, mid-word too,
// so every line is broken by hand as the game's texts are.
const char* const gEventScriptPlaceholderTexts[EVT_SCRIPT_TEXT_COUNT] = {
    "Long ago the cards kept\x1F"
    "the worlds apart.",
    "This is the first line.\x1F"
    "This is the second line.\x1F"
    "This is the third line.\x1F"
    "And this one is on\x1F"
    "the next page.",
    "The window stays open\x1F"
    "for this one.",
    "Will you go on?",
};
