// What the platform calls of this game, handed to it by the program's main.
#include "harness_commands.h"
#include "intr.h"
#include "lib/m4a.h"
#include "bos/bos_ga.h"
#include "bos/bos_gh.h"
#include "btl/btl_bot_view.h"
#include "btl/btl_work.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port_bot_query.h"
#include "msg/engine_calls.h"
#include "map/map_dev_room.h"
#include "port/font.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/sound_glue.h"
#include "state_check.h"

// Gathers the game's entry points, live variables and query functions into one constant table,
// gPortGame, through which the platform reaches the game. Most entries point straight at functions
// defined elsewhere; the battle view and the message window test are put together here. A battle
// query runs through BotBattle, which takes the general view first and then lays the dragon's and
// the armour boss's moves over it. The asserts stop the build if the interrupt slot count or the
// dragon's move numbers drift from the platform's.
static_assert(INTR_COUNT == PORT_INTR_SLOTS);

// The automatic player's view of a battle, with the dragon's move where it fights.
static_assert(int(PORT_BOT_DRAGON_BITE) == int(BOS_GH_STATE_BITE) &&
              int(PORT_BOT_DRAGON_QUAKE) == int(BOS_GH_STATE_QUAKE) &&
              int(PORT_BOT_DRAGON_BREATH) == int(BOS_GH_STATE_FIRE_BREATH));
// The armour boss's move as its pose shows it, and where its body stands.
static void BotArmour(PortBotBattle* out) {
    u32 frames = 0;
    s32 landIn = -1, x = 0, y = 0;
    const s32 state = BosGaBotMove(&frames, &landIn, &x, &y);
    // A negative state means there is no armour move to report. The actor is needed too, as the
    // offsets below are measured from it. On either exit the armour fields keep what BtlBotBattle
    // left in them.
    if (state < 0 || !gBtlWork || !gBtlWork->actor) return;
    switch (state) {
        case BOS_GA_STATE_STOMP: out->armourMove = PORT_BOT_ARMOUR_STOMP; break;
        case BOS_GA_STATE_THRUST: out->armourMove = PORT_BOT_ARMOUR_THRUST; break;
        case BOS_GA_STATE_ORBIT: out->armourMove = PORT_BOT_ARMOUR_ORBIT; break;
        case BOS_GA_STATE_JUMP: out->armourMove = PORT_BOT_ARMOUR_JUMP; break;
        // Chase and dash are reported as one and the same rush.
        case BOS_GA_STATE_BODY_CHASE:
        case BOS_GA_STATE_BODY_DASH: out->armourMove = PORT_BOT_ARMOUR_BODY_RUSH; break;
        case BOS_GA_STATE_BODY_JUMP: out->armourMove = PORT_BOT_ARMOUR_BODY_HOPS; break;
        // Any other state that is not negative reads as idle, so idle still means a move was
        // reported.
        default: out->armourMove = PORT_BOT_ARMOUR_IDLE; break;
    }
    out->armourMoveFrames = int(frames);
    out->armourLandIn = int(landIn);
    // Offsets from the player's actor, with 8 fraction bits dropped: a difference of 0x1480 gives
    // 20, and a negative one rounds down, so -0x80 gives -1.
    out->armourDx = (x - gBtlWork->actor->x) >> 8;
    out->armourDy = (y - gBtlWork->actor->y) >> 8;
}

static void BotBattle(PortBotBattle* out) {
    BtlBotBattle(out);
    u32 frames = 0;
    const s32 move = BosGhBotMove(&frames);
    // The move number is passed on unconverted, which holds only while the asserts above keep both
    // enums equal. A negative result leaves the dragon fields alone.
    if (move >= 0) out->dragonMove = int(move), out->dragonMoveFrames = int(frames);
    BotArmour(out);
}

// The modes a harness command may start by name, in lookup order.
static constexpr PortModeName kHarnessModes[] = {
    {&gModeDeck, "Mode_Deck"},
    {&gModeStatus, "mode_status"},
    {&gModePipwick, "mode_pipwick"},
    {&gModeAllmap, "mode_allmap"},
    {&gModeMapinspect, "mode_mapinspect"},
    {&gModeWorldinspect, "mode_worldinspect"},
    {&gModeWorldselect, "mode_worldselect"},
    {&gModeRouletteTest, "WORLDSELECT"},
    {&gModeWorldwarp, "mode_worldwarp"},
    {&gModeMsTop, "mode_ms_top"},
    {&gModePremire, "Mode_Premire"},
    {&gModeSioBtlOption, "mode_sio_btl_option"},
    {&gModeDebug, "mode_debug"},
    {&gModeBramble, "mode_bramble"},
    {&gModeBattle, "mode_battle"},
    {&gModeMapChk, "Mode_MapChk"},
    {&gModeWLogo, "mode_wLogo"},
};

static int MessageWindowMap(const void* blocks) {
    // Entries are 32-bit addresses, so the pointer is narrowed to match. Zero entries are skipped,
    // so a null pointer answers 0.
    for (u32 t : gMsgwinMapBlocks)
        if (t && t == u32(reinterpret_cast<uintptr_t>(blocks))) return 1;
    return 0;
}

// Built at compile time, so it is ready before any run-time initialiser. Entries must stay in the
// order PortGame declares its members.
constinit const PortGame gPortGame = {
    .agbMain = AgbMain,
    .romRelocs = gPortRomRelocs,
    .pcmRing = m4aPcmRing,
    .timingRead = m4aTimingRead,
    .psgVoiceIsBgm = m4aPsgVoiceIsBgm,
    .language = &gLanguage,
    .latinGlyphWidths = PortLatinGlyphWidths,
    .menuArt = &gPortMenuArtSource,
    .intrTable = &gIntrTable,
    .softResetMarker = &gSoftResetMarker,
    .frameCounter = &gFrameCounter,
    .vblankCounter = &gVBlankCounter,
    .modeRequest = ModeRequest,
    .modeName = GetModeName,
    .harnessModes = kHarnessModes,
    .harnessModeCount = int(sizeof kHarnessModes / sizeof kHarnessModes[0]),
    .songStart = m4aSongNumStart,
    .messageWindowMap = MessageWindowMap,
    .menuBackgroundOnly = PortMenuBackgroundOnly,
    .mapGenerate = MapDevGenerateRoom,
    .battleGimmickUsed = BtlGimmickUsed,
    .botBattle = BotBattle,
    .botStatus = BotStatus,
    .harnessCommand = HarnessCommand,
    .stateCheck = GameStateCheck,
    .botField = BotField,
    .botFloor = BotFloor,
    .botGrid = BotGrid,
    .botCellAim = BotCellAim,
    .botCellReached = BotCellReached,
    .botFallsAt = BotFallsAt,
    .botBramble = BotBramble,
    .botDeck = BotDeck,
};
