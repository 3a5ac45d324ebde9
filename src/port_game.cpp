// What the platform calls of this game, handed to it by the program's main.
#include "harness_commands.h"
#include "intr.h"
#include "lib/m4a.h"
#include "bos/bos_gh.h"
#include "btl/btl_bot_view.h"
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

static_assert(INTR_COUNT == PORT_INTR_SLOTS);

// The automatic player's view of a battle, with the dragon's move where it fights.
static_assert(int(PORT_BOT_DRAGON_BITE) == int(BOS_GH_STATE_BITE) &&
              int(PORT_BOT_DRAGON_QUAKE) == int(BOS_GH_STATE_QUAKE) &&
              int(PORT_BOT_DRAGON_BREATH) == int(BOS_GH_STATE_FIRE_BREATH));
static void BotBattle(PortBotBattle* out) {
    BtlBotBattle(out);
    u32 frames = 0;
    const s32 move = BosGhBotMove(&frames);
    if (move >= 0) out->dragonMove = int(move), out->dragonMoveFrames = int(frames);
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
    for (u32 t : gMsgwinMapBlocks)
        if (t && t == u32(reinterpret_cast<uintptr_t>(blocks))) return 1;
    return 0;
}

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
    .botBramble = BotBramble,
    .botDeck = BotDeck,
};
