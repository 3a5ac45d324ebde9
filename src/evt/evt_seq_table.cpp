// The events' sequence table as the cartridge holds it: one record address
// per event, each record leading to its character tracks, camera track,
// message script, sound cues and background effects. The table is told by
// the routing fields every record holds (which the data layer has as the
// game's). An event's record is read into the game's own form when that
// event plays; one whose keyframes name routines of the handheld's program
// (which nothing identifies) keeps the data layer's record.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine_data.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

// The records' layouts in the cartridge (byte offsets).
enum SeqField : u32 {
    SEQ_CHARA_COUNT = 0,
    SEQ_TRACKS = 4,
    SEQ_CAMERA = 8,
    SEQ_SCRIPT = 12,
    SEQ_CUES = 16,
    SEQ_EFFECTS = 20,
    SEQ_END_FRAME = 24,
    SEQ_TO_MAP = 26,
    SEQ_STARTS_BATTLE = 27,
    SEQ_TO_TITLE = 28,
    SEQ_TO_COPYRIGHT = 29,
    SEQ_TO_MAP_FLD = 30,
    SEQ_BATTLE_ID = 32,
    SEQ_NEXT_EVENT = 34,
    SEQ_START_DELAY = 36,
    SEQ_EXIT_CODE = 40,
    SEQ_ADVANCES_STORY = 42,
    SEQ_WORLD = 43,
    SEQ_BRAMBLE_LEVEL = 44,
    SEQ_BYTES = 48,
};
constexpr u32 kTrackBytes = 8, kCharaKeyBytes = 36, kCameraKeyBytes = 32, kScriptBytes = 24, kCueBytes = 8,
              kEffectBytes = 16;
constexpr u32 kNoCuesEvent = 194;

// Switches are set or not; the numbers are the game's.
bool RoutingOk(const RomView& rom, u32 rec, u32 event) {
    const EventSequenceDef& d = *gEventSequenceDefs[event];
    const u8 switches[][2] = {
        {rom.Byte(rec + SEQ_TO_MAP), d.toMap},        {rom.Byte(rec + SEQ_STARTS_BATTLE), d.startsBattle},
        {rom.Byte(rec + SEQ_TO_TITLE), d.toTitle},    {rom.Byte(rec + SEQ_TO_COPYRIGHT), d.toCopyright},
        {rom.Byte(rec + SEQ_TO_MAP_FLD), d.toMapFld}, {rom.Byte(rec + SEQ_ADVANCES_STORY), d.advancesStory},
    };
    for (const auto& s : switches)
        if ((s[0] != 0) != (s[1] != 0)) return false;
    if (d.startsBattle && d.battleId && rom.Half(rec + SEQ_BATTLE_ID) != d.battleId) return false;
    return rom.Half(rec + SEQ_NEXT_EVENT) == d.nextEvent && rom.Half(rec + SEQ_EXIT_CODE) == d.exitCode &&
           rom.Byte(rec + SEQ_WORLD) == d.world && rom.Byte(rec + SEQ_BRAMBLE_LEVEL) == d.brambleLevel &&
           rom.Half(rec + SEQ_START_DELAY) == 0;
}

// Only the last event has no sound cues.
bool SeqRowOk(const RomView& rom, u32, u32 row, u32 event) {
    const u32 rec = rom.Word(row);
    if (rom.Byte(rec + SEQ_CHARA_COUNT) > EVENT_TRACK_MAX) return false;
    if ((rom.Word(rec + SEQ_CUES) == 0) != (event == kNoCuesEvent)) return false;
    return RoutingOk(rom, rec, event);
}

constexpr RomPointerField kRecord[] = {
    {SEQ_TRACKS, 4, 1, kTrackBytes, nullptr, 0},   {SEQ_CAMERA, 4, 0, kCameraKeyBytes, nullptr, 0},
    {SEQ_SCRIPT, 4, 1, kScriptBytes, nullptr, 0},  {SEQ_CUES, 4, 1, kCueBytes, nullptr, 0},
    {SEQ_EFFECTS, 4, 1, kEffectBytes, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {{0, 4, 0, SEQ_BYTES, kRecord, std::size(kRecord)}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4 * 100),
    ROM_ANCHOR_ROM_WORD(4 * (EVENT_COUNT - 1)),
};

// One event's record in the game's form: room for the longest lists an
// event may hold; a longer one keeps the data layer's record.
constexpr u32 kKeyRoom = 1024, kCameraRoom = 256, kScriptRoom = 256, kCueRoom = 256, kEffectRoom = 64;
struct SeqSlot {
    EventSequenceDef def;
    EventCharaTrack tracks[EVENT_TRACK_MAX];
    EventCharaKeyframe keys[kKeyRoom];
    EventCameraKeyframe camera[kCameraRoom];
    MessageScriptEntry script[kScriptRoom];
    EvSoundCue cues[kCueRoom];
    EventBgEffectEntry effects[kEffectRoom];
    u32 keyCount;
};
SeqSlot sSlot;
u32 sSlotEvent = EVENT_COUNT;  // the event the slot holds
u32 sSlotTable;                // read from this table
u32 sTakenTable;               // the table whose events were counted
u8 sKept[EVENT_COUNT];         // 1: the event keeps the data layer's record

u32 Word(u32 at) { return *GBA_PTR(const u32, at); }
u16 Half(u32 at) { return *GBA_PTR(const u16, at); }
u8 Byte(u32 at) { return *GBA_PTR(const u8, at); }

// A list of records of `size` bytes ending with the one whose 16-bit flags
// at `flagsAt` hold the end bit: its length, or 0 when it leaves the
// cartridge data or `room` entries pass without an end.
u32 ListLength(u32 at, u32 size, u32 flagsAt, u32 room) {
    for (u32 n = 0; n < room; n++) {
        const u32 entry = at + n * size;
        if (!IsGameDataRange(GBA_PTR(const u8, entry), size, 4)) return 0;
        if (Half(entry + flagsAt) & 0x8000) return n + 1;
    }
    return 0;
}

// Reads event `event`'s record at `rec` into `out`, or only checks it when
// `out` is null; false with the reason when the event keeps the data layer's.
bool ReadEvent(u32 rec, SeqSlot* out, char* why, u32 whySize) {
    const u32 tracks = Word(rec + SEQ_TRACKS), camera = Word(rec + SEQ_CAMERA), script = Word(rec + SEQ_SCRIPT);
    const u32 cues = Word(rec + SEQ_CUES), effects = Word(rec + SEQ_EFFECTS);
    const u32 trackCount = Byte(rec + SEQ_CHARA_COUNT);
    if (trackCount && !IsGameDataRange(GBA_PTR(const u8, tracks), kTrackBytes * trackCount, 4)) {
        snprintf(why, whySize, "its tracks (0x%08X) are not cartridge data", tracks);
        return false;
    }
    u32 keys = 0;
    for (u32 t = 0; t < trackCount; t++) {
        const u32 list = Word(tracks + kTrackBytes * t);
        const u32 n = ListLength(list, kCharaKeyBytes, 24, kKeyRoom - keys);
        if (!n) {
            snprintf(why, whySize, "track %u's keyframes (0x%08X) do not end in the cartridge data within %u", t, list,
                     kKeyRoom - keys);
            return false;
        }
        for (u32 k = 0; k < n; k++) {
            const u32 key = list + kCharaKeyBytes * k;
            if (Word(key + 28) || Word(key + 32)) {
                snprintf(why, whySize, "track %u's keyframe %u names a routine of the handheld's program", t, k);
                return false;
            }
            if (!out) continue;
            EventCharaKeyframe& o = out->keys[keys + k];
            o = EventCharaKeyframe{Word(key),
                                   Half(key + 4),
                                   s32(Word(key + 8)),
                                   s32(Word(key + 12)),
                                   s32(Word(key + 16)),
                                   Half(key + 20),
                                   Word(key + 24),
                                   nullptr,
                                   nullptr};
        }
        if (out) out->tracks[t] = {out->keys + keys, Byte(tracks + kTrackBytes * t + 4)};
        keys += n;
    }
    const u32 cameraCount = ListLength(camera, kCameraKeyBytes, 20, kCameraRoom);
    const u32 scriptCount = script ? ListLength(script, kScriptBytes, 20, kScriptRoom) : 0;
    const u32 cueCount = cues ? ListLength(cues, kCueBytes, 4, kCueRoom) : 0;
    const u32 effectCount = effects ? ListLength(effects, kEffectBytes, 12, kEffectRoom) : 0;
    const char* bad = !cameraCount              ? "camera track"
                      : script && !scriptCount  ? "script"
                      : cues && !cueCount       ? "cues"
                      : effects && !effectCount ? "background effects"
                                                : nullptr;
    if (bad) {
        snprintf(why, whySize, "its %s do not end in the cartridge data", bad);
        return false;
    }
    for (u32 k = 0; k < cameraCount; k++)
        if (Word(camera + kCameraKeyBytes * k + 28)) {
            snprintf(why, whySize, "its camera keyframe %u names a routine of the handheld's program", k);
            return false;
        }
    if (!out) return true;
    for (u32 k = 0; k < cameraCount; k++) {
        const u32 c = camera + kCameraKeyBytes * k;
        out->camera[k] = EventCameraKeyframe{s32(Word(c)), s32(Word(c + 4)), s32(Word(c + 8)), s32(Word(c + 12)),
                                             Byte(c + 16), Word(c + 20),     Half(c + 24),     nullptr};
    }
    for (u32 k = 0; k < scriptCount; k++) {
        const u32 s = script + kScriptBytes * k;
        out->script[k] = MessageScriptEntry{Word(s),      Word(s + 4),  Word(s + 8), Byte(s + 12),
                                            Word(s + 16), Half(s + 20), Half(s + 22)};
    }
    for (u32 k = 0; k < cueCount; k++) {
        const u32 c = cues + kCueBytes * k;
        out->cues[k] = EvSoundCue{Half(c), Half(c + 2), Half(c + 4), Half(c + 6)};
    }
    for (u32 k = 0; k < effectCount; k++) {
        const u32 e = effects + kEffectBytes * k;
        out->effects[k] = EventBgEffectEntry{Half(e), Half(e + 2), s32(Word(e + 4)), s32(Word(e + 8)), Half(e + 12)};
    }
    out->keyCount = keys;
    EventSequenceDef& d = out->def;
    d.charaCount = u8(trackCount);
    d.charaTracks = trackCount ? out->tracks : nullptr;
    d.keyframes = out->camera;
    d.script = scriptCount ? out->script : nullptr;
    d.soundCues = cueCount ? out->cues : nullptr;
    d.bgEffects = effectCount ? out->effects : nullptr;
    d.endFrame = Half(rec + SEQ_END_FRAME);
    d.toMap = Byte(rec + SEQ_TO_MAP);
    d.startsBattle = Byte(rec + SEQ_STARTS_BATTLE);
    d.toTitle = Byte(rec + SEQ_TO_TITLE);
    d.toCopyright = Byte(rec + SEQ_TO_COPYRIGHT);
    d.toMapFld = Byte(rec + SEQ_TO_MAP_FLD);
    d.battleId = Half(rec + SEQ_BATTLE_ID);
    d.nextEvent = Half(rec + SEQ_NEXT_EVENT);
    d.startDelay = Half(rec + SEQ_START_DELAY);
    d.reserved[0] = d.reserved[1] = 0;
    d.exitCode = Half(rec + SEQ_EXIT_CODE);
    d.advancesStory = Byte(rec + SEQ_ADVANCES_STORY);
    d.world = Byte(rec + SEQ_WORLD);
    d.brambleLevel = Byte(rec + SEQ_BRAMBLE_LEVEL);
    return true;
}

// Every event checked once: those the game can play from the cartridge are
// counted; the table is refused when none can.
bool LoadSeqTable(u32 table, char* why, u32 whySize) {
    u32 taken = 0, firstKept = EVENT_COUNT;
    char firstWhy[128] = "";
    for (u32 e = 0; e < EVENT_COUNT; e++) {
        char one[128];
        sKept[e] = !ReadEvent(Word(table + 4 * e), nullptr, one, sizeof one);
        if (!sKept[e]) {
            taken++;
        } else if (firstKept == EVENT_COUNT) {
            firstKept = e;
            snprintf(firstWhy, sizeof firstWhy, "%s", one);
        }
    }
    if (!taken) {
        snprintf(why, whySize, "no event can be played from it (event 0: %s)", firstWhy);
        return false;
    }
    if (taken < EVENT_COUNT)
        PortLog("data: event sequences: %u of %u events from the dump; the others keep the data layer's (event %u: %s)",
                taken, EVENT_COUNT, firstKept, firstWhy);
    sTakenTable = table;
    sSlotEvent = EVENT_COUNT;
    return true;
}

}  // namespace

// clang-format off
const RomTableShape gEventSequenceTableShape = {
    "event sequences", 4, EVENT_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers), SeqRowOk,
    nullptr, LoadSeqTable,
};
// clang-format on

const EventSequenceDef* EventSequenceAt(u32 eventId) {
    if (eventId >= EVENT_COUNT) return nullptr;
    if (gEventSequenceTable != gEventSequenceDefs) return gEventSequenceTable[eventId];
    const u32 table = RomTableAddr(ROM_TABLE_EVENT_SEQUENCES);
    if (!table || table != sTakenTable || sKept[eventId]) return gEventSequenceDefs[eventId];
    if (sSlotEvent != eventId || sSlotTable != table) {
        char why[128];
        sSlotEvent = EVENT_COUNT;
        if (!ReadEvent(Word(table + 4 * eventId), &sSlot, why, sizeof why)) {
            PortLog("data: event %u keeps the data layer's sequence: %s", unsigned(eventId), why);
            sKept[eventId] = 1;
            return gEventSequenceDefs[eventId];
        }
        sSlotEvent = eventId;
        sSlotTable = table;
    }
    return &sSlot.def;
}
