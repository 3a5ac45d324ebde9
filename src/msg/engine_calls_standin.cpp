// Weak defaults of the neighbours' calls in engine_calls.h; each owner's
// definition replaces its default at link time. The backdrop keeps its
// colour, the field and story modes are requested as placeholders, and no
// portraits exist.
#include "engine_calls.h"
#include "game_state.h"
#include "mode_table.h"

#define WEAK __attribute__((weak))

WEAK void BackdropFadeReset() {}
WEAK void BackdropFadeSetColor(u8, u8, u8) {}
WEAK void BackdropFadeStartIn(u8, u16) {}
WEAK void BackdropFadeStartOut(u8, u16) {}
WEAK void BackdropFadeUpdate() {}

WEAK void RequestMapMode() {
    if (gGameState.world == 13)
        ModeRequest(&gModeBramble, 1);
    else
        ModeRequest(&gModeMapFld, 0);
}
WEAK void RequestEventMode(u16 eventId) { ModeRequest(&gModeEvent, eventId); }
WEAK const u8* GetMapWorldName(u8) { return reinterpret_cast<const u8*>("WORLD"); }

WEAK extern const MsgFaceAnim* const gMsgFaceAnims[MSG_FACE_PORTRAIT_COUNT] = {};
WEAK extern const BgMapBlock* const gMsgwinMapBlocks[4] = {};
