// Background tile-animation scripts of the rooms. A script is 16-bit words: a frame command is a duration
// (0 = never advance) and a frame index; a negative word is a control
// command chosen by its low byte.
#include "map/map_anm.h"

#include "bg.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Each slot plays one script that overwrites a run of background tiles frame by frame. Setup
// resets all slots and fills them from the list. Every tick MapAnmStepScript runs commands until
// one yields, leaving at most one frame in pending, and MapAnmFlushSlot then queues its copy. A
// null script marks a slot as idle, and a script that breaks the rules stops only its own slot.
#define BG_VRAM_END (BG_VRAM + 0x10000u)

// Shared by all slots and never cleared, so each kind of problem is logged once per run, not every
// tick.
static u8 sLoggedScript, sLoggedFrame, sLoggedList;

// ---- Room scripts ----

static void EndSlot(MapAnmSlot* slot) { slot->script = nullptr; }

static void LogScript(MapAnmSlot* slot, const char* why) {
    if (!sLoggedScript)
        PortLog("map: tile animation script 0x%08X %s; the slot stops", unsigned(GbaAddr(slot->script.get())), why);
    sLoggedScript = 1;
    EndSlot(slot);
}

void MapAnmResetSlot(MapAnmSlot* slot) {
    *slot = MapAnmSlot{};
    slot->dest = GetBgCharBase(2) + MAP_ANM_DEST_OFFSET;
}

void MapAnmSetupSlot(MapAnmSlot* slot, const MapAnmEntry* entry) {
    slot->tiles = GBA_PTR(const u8, entry->tiles);
    slot->frameSize = entry->frameSize;
    // Adds to the base that MapAnmResetSlot stored, so a slot must be reset before each setup. A
    // tileOffset of 2 moves 64 bytes on, to tile 962.
    slot->dest = slot->dest.get() + entry->tileOffset * 32;
    slot->timer = 0;
    slot->script = GBA_PTR(const s16, entry->script);
    slot->scriptPos = slot->script;
}

u8 MapAnmCmdEnd(MapAnmSlot* slot) {
    EndSlot(slot);
    return 0;
}

u8 MapAnmCmdLoop(MapAnmSlot* slot) {
    // Returning 1 runs the first command again in the same tick, so the loop costs no extra tick.
    slot->scriptPos = slot->script;
    return 1;
}

const MapAnmCmd gMapAnmCmds[2] = {MapAnmCmdEnd, MapAnmCmdLoop};

u8 MapAnmCmdFrame(MapAnmSlot* slot) {
    const s16* pos = slot->scriptPos;
    s16 duration = pos[0], frame = pos[1];
    // Only the first tick of a command requests the copy. With duration 0 the timer stays at 0, so
    // the same frame is requested every tick. Frame 3 of size 128 starts 384 bytes into the tiles.
    if (slot->timer == 0) slot->pending = slot->tiles.get() + u32(slot->frameSize) * u16(frame);
    // Duration 4 holds the frame for exactly four ticks: the fourth raises the timer to 4 and
    // moves past both words. The next command waits for the next tick.
    if (duration != 0 && ++slot->timer >= duration) {
        slot->timer = 0;
        slot->scriptPos = pos + 2;
    }
    return 0;
}

// Runs commands until one yields the tick. A loop back to a script with no
// frame command would never yield: the commands of one tick are capped.
void MapAnmStepScript(MapAnmSlot* slot) {
    for (u32 n = 0; n < MAP_ANM_CMDS_PER_TICK; n++) {
        // Checked for every command, because scriptPos moves on and a script without an end would
        // run off its data.
        u32 at = GbaAddr(slot->scriptPos.get());
        if (!IsRomAddress(at, 2, 2)) return LogScript(slot, "runs outside the cartridge");
        s16 word = *slot->scriptPos;
        u8 more;
        if (word < 0) {
            // Only the low byte counts: 0x8000 ends the script, 0xFF01 loops, and 0xFFFF is
            // unknown and stops the slot.
            u8 cmd = u8(word);
            if (cmd >= sizeof gMapAnmCmds / sizeof gMapAnmCmds[0]) return LogScript(slot, "has an unknown command");
            more = gMapAnmCmds[cmd](slot);
        } else {
            // A frame command is two words, so four bytes must be readable, not just the two
            // checked above.
            if (!IsRomAddress(at, 4, 2)) return LogScript(slot, "runs outside the cartridge");
            more = MapAnmCmdFrame(slot);
        }
        if (!more || !slot->script) return;
    }
    LogScript(slot, "loops without a frame command");
}

void MapAnmFlushSlot(MapAnmSlot* slot) {
    if (!slot->pending) return;
    u32 src = GbaAddr(slot->pending.get()), dst = GbaAddr(slot->dest.get());
    // The whole frame must fit at both ends; one that stops exactly at BG_VRAM_END is still
    // allowed.
    if (IsRomAddress(src, slot->frameSize) && dst >= BG_VRAM && dst + slot->frameSize <= BG_VRAM_END) {
        RequestDma3Copy(slot->pending, slot->dest, slot->frameSize);
    } else if (!sLoggedFrame) {
        PortLog("map: tile animation frame 0x%08X (%u bytes) to 0x%08X is out of range; not copied", unsigned(src),
                unsigned(slot->frameSize), unsigned(dst));
        sLoggedFrame = 1;
    }
    // Cleared even when the copy was refused, so a bad frame is not tried again by itself.
    slot->pending = nullptr;
}

void MapAnmUpdateSlot(MapAnmSlot* slot) {
    if (!slot->script) return;
    MapAnmStepScript(slot);
    MapAnmFlushSlot(slot);
}

static void Task_MapAnm_0(void* work, const void* arg) {
    MapAnmWork* w = static_cast<MapAnmWork*>(work);
    // Done before the list is looked at, so slots without an entry are idle.
    for (MapAnmSlot& s : w->slots) MapAnmResetSlot(&s);
    u32 list = GbaAddr(arg);
    if (!list) return;
    for (u32 i = 0;; i++) {
        u32 at = list + i * sizeof(MapAnmEntry);
        if (!IsRomAddress(at, sizeof(MapAnmEntry), 4)) {
            if (!sLoggedList) PortLog("map: tile animation list 0x%08X is cut; the rest is skipped", unsigned(list));
            sLoggedList = 1;
            return;
        }
        const MapAnmEntry* e = GBA_PTR(const MapAnmEntry, at);
        // Tested before the slot count, so a list of exactly eight entries and its terminator is
        // accepted without a log line.
        if (e->script == 0) return;
        if (i >= MAP_ANM_SLOT_COUNT) {
            if (!sLoggedList)
                PortLog("map: tile animation list 0x%08X has more than 8 entries; 8 play", unsigned(list));
            sLoggedList = 1;
            return;
        }
        MapAnmSetupSlot(&w->slots[i], e);
    }
}

static u8 Task_MapAnm_1(void* work, Task*) {
    for (MapAnmSlot& s : static_cast<MapAnmWork*>(work)->slots) MapAnmUpdateSlot(&s);
    return 1;
}

static void Task_MapAnm_2(void*) {}
static void Task_MapAnm_3(void*) {}

const TaskDesc gTaskDescMapAnm = {"Task_MapAnm", Task_MapAnm_0, Task_MapAnm_1,
                                  Task_MapAnm_2, Task_MapAnm_3, sizeof(MapAnmWork)};
