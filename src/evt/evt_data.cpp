/*
 * Turns an event id into its sequence or background record and sorts chara numbers into event
 * objects and bosses. A missing record gives null, so callers must test the result; background
 * addresses are also checked for range and alignment before they become pointers.
 */
#include "evt/evt_data.h"

#include "port/port.h"
#include "rom_tables.h"

EventState* gEventState = nullptr;

const EventSequenceDef* const* gEventSequenceTable = gEventSequenceDefs;
const u32* gEventBackgroundTable = gEventBackgroundDefs;

#define ROM_START 0x08000000u
#define ROM_END 0x0A000000u

// Testing addr < ROM_END first keeps the subtraction from wrapping. At 0x09FFFFE0 only 32 bytes
// remain, so a 48-byte background record fails.
bool IsEventRomRange(u32 addr, u32 size) { return addr >= ROM_START && addr < ROM_END && size <= ROM_END - addr; }

const EventSequenceDef* GetEventSequence(u32 eventId) {
    const EventSequenceDef* seq = EventSequenceAt(eventId);
    if (!seq) PortLog("event: no event %u", unsigned(eventId));
    return seq;
}

const EventBackgroundDef* GetEventBackground(u32 eventId) {
    if (eventId >= EVENT_COUNT) return nullptr;
    const u32* table = gEventBackgroundTable;
    // A table set elsewhere wins; the cartridge's own replaces only the default.
    if (table == gEventBackgroundDefs)
        if (const u32 found = RomTableAddr(ROM_TABLE_EVENT_BACKGROUNDS)) table = GbaPtrFrom<const u32>(found);
    u32 addr = table[eventId];
    if (!addr) return nullptr;
    if (!IsEventRomRange(addr, sizeof(EventBackgroundDef)) || (addr & 3)) {
        // Each reader asks again: one line per bad record.
        static u32 sLoggedAddr;
        if (sLoggedAddr == addr) return nullptr;
        sLoggedAddr = addr;
        PortLog("event: background of event %u at 0x%08X is outside the cartridge", unsigned(eventId), unsigned(addr));
        return nullptr;
    }
    return GbaPtrFrom<const EventBackgroundDef>(addr);
}

bool IsEventCharaObject(u32 chara) { return chara < EVENT_CHARA_OBJ_COUNT; }

bool IsEventCharaBoss(u32 chara) { return (chara >= 95 && chara <= 101) || chara == 103 || chara == 104; }
