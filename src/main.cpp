// The game's entry point: system start-up and the endless frame loop.
#include "main.h"

#include "card/map_card.h"
#include "debug/chkbtl.h"
#include "debug/evt_select.h"
#include "engine.h"
#include "game_state.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/map_harness.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/game.h"
#include "port/port.h"
#include "random.h"
#include "rom_tables.h"
#include "save.h"
#include "scanline_dma.h"
#include "sio/sio_link.h"

#define WAITCNT_GAME 0x45B6
#define START_SEED 1234567
#define CHKBTL_START_HP 560

u16 gFrameSyncFlags;
u16 gSystemFlags;
u32 gDebugFlags;
u32 gFrameCounter;
u32 gVBlankCounter;
u32 gSoftResetMarker;
u32 gLanguage;

void ClearSystemMemory() {
    RegisterRamReset(0xFF);
    REG_WAITCNT = WAITCNT_GAME;
    static const u32 zero = 0;
    CpuSet(&zero, GbaPtrFrom(EWRAM_START), CPU_SET_FILL | CPU_SET_32BIT | 0x10000);
    // The top 512 bytes of IWRAM hold the BIOS words and stay.
    CpuSet(&zero, GbaPtrFrom(IWRAM_START), CPU_SET_FILL | CPU_SET_32BIT | 0x1F80);
    CpuSet(&zero, GbaPtrFrom(VRAM_START), CPU_SET_FILL | CPU_SET_32BIT | 0x6000);
}

// The start options of the platform: each requested mode replaces the one
// requested before it; the language applies in any case.
static void ApplyStartOptions() {
    if (gPortStartupLanguage >= 0) gLanguage = u32(gPortStartupLanguage);
    if (gPortIntroRequested) {
        gPortIntroRequested = 0;
        ResetGameState();
        SetupKeldanNewGame();
        ModeRequestHeapReset(&gModeMovie, 1);
    }
    if (gPortMovieTest >= 0) {
        ResetGameState();
        SetupKeldanNewGame();
        ModeRequestHeapReset(&gModeMovie, gPortMovieTest);
        gPortMovieTest = -1;
    }
    if (gPortBattleTest >= 0) {
        s32 value = gPortBattleTest;
        ResetGameState();
        if (value & 0x10000)
            SetupDorranNewGame();
        else
            SetupKeldanNewGame();
        // The field would take it from the room.
        if (gPortBattleRoom >= 0) gGameState.roomEffect = u32(gPortBattleRoom);
        if (gChkBtlWork) {
            gChkBtlWork->enemy = s16(value & 0xFF);
            gChkBtlWork->bg = s8((value >> 8) & 0xFF);
            gChkBtlWork->hp = CHKBTL_START_HP;
        } else {
            PortLog("start: no battle-check selection, enemy and background not set");
        }
        ModeRequestHeapReset(&gModeChkbtl, 0);
        gPortBattleTest = -1;
    }
    if (gPortStoryTest >= 0) {
        // A new game of the event's story: the second for its events 147-194
        // and for 255, its boss doors (whose placement starts the battle).
        s32 id = gPortStoryTest;
        ResetGameState();
        InitMapCardInventory();  // the starting set, as the title gives a new game
        if (id >= 147)
            SetupDorranNewGame();
        else
            SetupKeldanNewGame();
        if (gPortStoryFloor < 0 || MapHarnessPlaceStory(id, gPortStoryFloor, gPortStoryWorld) != 2)
            ModeRequestHeapReset(&gModeEvent, id);
        gPortStoryTest = -1;
    }
    if (gPortEventTest >= 0) {
        s32 value = gPortEventTest;
        ResetGameState();
        PortEventSelectPreset(value >> 8, value & 0xFF);
        ModeRequestHeapReset(&gModeEventselect, 0);
        gPortEventTest = -1;
    }
}

void InitEngine() {
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ForgetMsgHeapState();  // nothing allocated before the heaps were set up survives
    VTransInit();
    SpriteInit();
    BgInit();
    FadeInit();
    PalletInit();
    SioKeyInit();
    ResetPaletteEffect();
    ResetKeyState();
    SeedRandom(START_SEED);
    InitDisplayRegs();
}

void InitSystem() {
    u8 softReset = gSoftResetMarker == SOFT_RESET_MARKER;
    if (softReset) PortLog("start: soft reset");
    ClearSystemMemory();
    gFrameSyncFlags = 0;
    gVBlankHandlerOverride = nullptr;
    gLanguage = 0;

    // The platform dispatches interrupts through gIntrTable itself, so the
    // vector only names the entry block; there is no handler code to copy.
    REG_IME = 0;
    *GBA_PTR(vu32, INTR_VECTOR_ADDR) = GbaAddr(gIntrHandler);
    REG_IE = INTR_FLAG_GAMEPAK;
    REG_IF = INTR_FLAG_GAMEPAK;
    REG_IME = 1;

    InitIntrTable();

    m4aDeferSongTableSearch();  // the first frame needs no song
    RomTablesDeferSearch();     // nor a table of the cartridge
    m4aSoundInit();
    m4aSoundVSyncOff();
    InitEngine();
    SaveInitSram();
    ScanlineDmaReset();
    ModeInit(softReset);

    ApplyStartOptions();
}

void MainLoopFrame() {
    UpdateKeyState();
    bool waitForPartner = false;
    if (gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE) {
        SioLinkUpdate();
        waitForPartner = (gSioStatus & SIO_STATUS_NO_RECV) != 0;
    }
    if (!waitForPartner && !(gFrameSyncFlags & FRAME_SYNC_FRAME_READY)) {
        ModeUpdate();
        gFrameSyncFlags |= FRAME_SYNC_FRAME_READY;
    }
    ApplyIntrCallbacks();
}

void AgbMain() {
    gFrameCounter = 0;
    gVBlankCounter = 0;
    gSystemFlags = 0;
    gDebugFlags = 0;
    gSioPlayerId = 0;
    gSioStatus = 0;
    InitSystem();
    EnableVBlankIntr();

    for (;;) {
        MainLoopFrame();
        VBlankIntrWait();
        gFrameCounter++;
        // Once the first frames are out (a table needed sooner is looked for then).
        if (gFrameCounter >= 2) RomTablesLocateIfPending();
    }
}
