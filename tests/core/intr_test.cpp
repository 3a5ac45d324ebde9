// The interrupt table's callback slots, the VBlank handler's guards and the
// main loop's wait for the link partner.
#include <gtest/gtest.h>

#include "gba/io_reg.h"
#include "intr.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "sio/sio_link.h"

namespace {

int gCalls;
void Handler() { gCalls++; }
void OtherHandler() {}

struct IntrTest : testing::Test {
    void SetUp() override {
        gSoftResetMarker = 0;
        REG_KEYINPUT = KEYS_MASK;  // no key held
        InitSystem();
        EnableVBlankIntr();
        REG_DISPCNT = 0;  // not force-blanked: the VBlank interrupt is live
        gCalls = 0;
    }
    void TearDown() override {
        gVBlankHandlerOverride = nullptr;
        gSystemFlags = 0;
        gSioStatus = 0;
        gSioWork.recvEmpty = 0;
    }
};

TEST_F(IntrTest, SlotRequestsWaitForTheEndOfTheFrameWhileVBlankIsLive) {
    ASSERT_TRUE(IsVBlankIntrLive());
    SetHBlankCallback(Handler);
    SetVCountCallback(OtherHandler);
    EXPECT_EQ(gIntrTable[INTR_SLOT_HBLANK], HBlankIntrDummy);
    EXPECT_EQ(gIntrTable[INTR_SLOT_VCOUNT], VCountIntrDummy);
    MainLoopFrame();  // copies the requests into the slots at its end
    EXPECT_EQ(gIntrTable[INTR_SLOT_HBLANK], Handler);
    EXPECT_EQ(gIntrTable[INTR_SLOT_VCOUNT], OtherHandler);

    // Force-blanked (or any other condition off): at once.
    struct {
        const char* name;
        void (*off)();
    } cases[] = {
        {"forced blank", [] { REG_DISPCNT = 0x80; }},
        {"IME", [] { REG_IME = 0; }},
        {"IE", [] { REG_IE &= u16(~INTR_FLAG_VBLANK); }},
        {"DISPSTAT", [] { REG_DISPSTAT &= u16(~DISPSTAT_VBLANK_INTR); }},
    };
    for (const auto& c : cases) {
        SetUp();
        c.off();
        EXPECT_FALSE(IsVBlankIntrLive()) << c.name;
        SetHBlankCallback(Handler);
        EXPECT_EQ(gIntrTable[INTR_SLOT_HBLANK], Handler) << c.name;
    }
}

TEST_F(IntrTest, ImmediateSlotsAndResets) {
    SetSerialCallback(Handler);
    SetTimer3Callback(OtherHandler);
    EXPECT_EQ(gIntrTable[INTR_SLOT_SERIAL], Handler);
    EXPECT_EQ(gIntrTable[INTR_SLOT_TIMER3], OtherHandler);
    ResetTimer3Callback();
    ResetSerialCallback();
    EXPECT_EQ(gIntrTable[INTR_SLOT_TIMER3], SerialIntrDummy);
    EXPECT_EQ(gIntrTable[INTR_SLOT_SERIAL], SerialIntrDummy);

    SetVBlankCallback(VBlankIntrSio);
    ResetVBlankCallback();  // slot and request at once
    EXPECT_EQ(gIntrTable[INTR_SLOT_VBLANK], VBlankIntr);
    EXPECT_EQ(gVBlankCallback, VBlankIntr);

    DisableHBlankIntr();
    EnableHBlankIntr();
    EXPECT_TRUE(REG_IE & INTR_FLAG_HBLANK);
    EXPECT_TRUE(REG_DISPSTAT & DISPSTAT_HBLANK_INTR);
    DisableVBlankIntr();
    EXPECT_FALSE(REG_IE & INTR_FLAG_VBLANK);
    EXPECT_FALSE(REG_DISPSTAT & DISPSTAT_VBLANK_INTR);
    EXPECT_EQ(REG_IME, 1);
}

TEST_F(IntrTest, VBlankHandlerStepsAndGuards) {
    u32 before = gVBlankCounter;
    *GBA_PTR(vu16, INTR_CHECK_ADDR) = 0;
    gFrameSyncFlags = FRAME_SYNC_FRAME_READY;
    VBlankIntr();
    EXPECT_EQ(gVBlankCounter, before + 1);
    EXPECT_EQ(gFrameSyncFlags, 0);  // frame handed back
    EXPECT_EQ(*GBA_PTR(vu16, INTR_CHECK_ADDR) & 1, 1);
    EXPECT_FALSE(gModeFlags & MODE_FLAG_BLANK_PENDING);  // the flush ran

    // Re-entered while running: marks the overrun and does nothing else.
    gFrameSyncFlags = FRAME_SYNC_IN_VBLANK | FRAME_SYNC_FRAME_READY;
    VBlankIntr();
    EXPECT_EQ(gFrameSyncFlags, FRAME_SYNC_IN_VBLANK | FRAME_SYNC_FRAME_READY | FRAME_SYNC_VBLANK_OVERRUN);
    EXPECT_EQ(gVBlankCounter, before + 1);

    // An override replaces the whole handler.
    gFrameSyncFlags = 0;
    gVBlankHandlerOverride = Handler;
    VBlankIntrBlockAudio();
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gVBlankCounter, before + 1);
}

TEST_F(IntrTest, LoopWaitsForTheLinkPartner) {
    gModeFlags = MODE_FLAG_STARTED;  // display released: the next update switches
    ModeRequest(&gModeTitle, 0);
    gSystemFlags |= SYSTEM_FLAG_LINK_ACTIVE;
    gSioWork.recvEmpty = 1;  // the driver found no frame from the partner
    gFrameSyncFlags = 0;
    MainLoopFrame();
    EXPECT_EQ(gCurrentMode, &gModeLang);  // no mode update this frame
    EXPECT_EQ(gFrameSyncFlags, 0);
    gSioWork.recvEmpty = 0;
    gFrameSyncFlags = FRAME_SYNC_FRAME_READY;  // the last frame was not flushed
    MainLoopFrame();
    EXPECT_EQ(gCurrentMode, &gModeLang);
    gFrameSyncFlags = 0;
    MainLoopFrame();
    EXPECT_EQ(gCurrentMode, &gModeTitle);
    EXPECT_EQ(gFrameSyncFlags, FRAME_SYNC_FRAME_READY);
}

}  // namespace
