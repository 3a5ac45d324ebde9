// Track commands: flow, controls, the scratch area and extended commands.
#include "gba/io_reg.h"
#include "lib/m4a_internal.h"

// Carries out the commands of a song track. Each routine takes its operands from track->cmdPtr and
// leaves the pointer after them, while jumps replace it with a 32-bit address read from the song.
// Many commands just store a value in the track and raise MPT_FLG_VOL or MPT_FLG_PIT to mark
// volume or pitch as changed. ply_xcmd reads a second command byte and dispatches through
// gXcmdTable, whose routines mostly edit the track's own copy of its instrument.
static u8 ReadByte(MusicPlayerTrack* track) {
    const u8* p = track->cmdPtr;
    track->cmdPtr = p + 1;
    return *p;
}

static u32 ReadAddress(MusicPlayerTrack* track) {
    const u8* p = track->cmdPtr;
    track->cmdPtr = p + 4;
    return M4aRead32(p);
}

// Drops the current modulation and flags what it was acting on, so the sound returns to its
// unmodulated value. Type 0 modulates pitch; TrkVolPitSet applies types 1 and 2 to volume and pan.
void ClearModM(MusicPlayerTrack* track) {
    track->lfoSpeedC = 0;
    track->modM = 0;
    track->flags |= track->modT == 0 ? MPT_FLG_PIT : MPT_FLG_VOL;
}

void ply_fine(MusicPlayerInfo*, MusicPlayerTrack* track) { M4aTrackEnd(track); }

void ply_goto(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->cmdPtr = GbaPtr<const u8>::FromAddress(M4aRead32(track->cmdPtr));
}

void ply_patt(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    // Patterns nest three deep; a fourth call ends the track.
    if (track->patternLevel >= 3) {
        ply_fine(mp, track);
        return;
    }
    // The return point lies past the 4-byte address and must be saved before ply_goto overwrites
    // cmdPtr.
    track->patternStack[track->patternLevel] = track->cmdPtr.get() + 4;
    track->patternLevel++;
    ply_goto(mp, track);
}

void ply_pend(MusicPlayerInfo*, MusicPlayerTrack* track) {
    // Outside a pattern the command does nothing, so a pattern's body can also be played straight
    // through.
    if (track->patternLevel == 0) return;
    track->patternLevel--;
    track->cmdPtr = track->patternStack[track->patternLevel];
}

void ply_rept(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    u8 count = *track->cmdPtr.get();
    // The operands are a count byte and a 4-byte address. A count of 0 jumps back without end and
    // leaves repN alone.
    if (count == 0) {
        track->cmdPtr = track->cmdPtr.get() + 1;
        ply_goto(mp, track);
        return;
    }
    track->repN++;
    // A count of 3 jumps back twice and then moves on, so the section plays three times in all.
    // The track has one repN, so repeats cannot be nested.
    if (track->repN < count) {
        track->cmdPtr = track->cmdPtr.get() + 1;
        ply_goto(mp, track);
    } else {
        track->repN = 0;
        track->cmdPtr = track->cmdPtr.get() + 5;
    }
}

// Conditional jump of the scratch-area commands.
static void JumpIf(MusicPlayerTrack* track, bool condition) {
    if (condition)
        track->cmdPtr = GbaPtr<const u8>::FromAddress(M4aRead32(track->cmdPtr));
    else
        track->cmdPtr = track->cmdPtr.get() + 4;
}

void ply_memacc(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    u8 op = ReadByte(track);
    u8 index = ReadByte(track);
    u8 value = ReadByte(track);
    u8* area = mp->memAccArea;
    // Operations 0 to 2 and 6 to 11 use value as a number; 3 to 5 and 12 to 17 use it as the index
    // of a second cell.
    bool indirect = (op >= 3 && op <= 5) || (op >= 12 && op <= 17);
    bool jumps = op >= 6 && op <= 17;
    if (op > 17) return;
    // The area has 16 bytes; an operand past it touches nothing.
    if (!area || index >= 16 || (indirect && value >= 16)) {
        M4aLogBadData(M4A_BAD_MEMACC, "scratch-area operand out of range", u32(op) << 16 | index << 8 | value);
        // A refused jump counts as not taken: its address is skipped so that the next read starts
        // on a command.
        if (jumps) track->cmdPtr = track->cmdPtr.get() + 4;
        return;
    }
    u8& a = area[index];
    u8 v = indirect ? area[value] : value;
    switch (op) {
        case 0: a = value; return;
        case 1: a = u8(a + value); return;
        case 2: a = u8(a - value); return;
        case 3: a = v; return;
        case 4: a = u8(a + v); return;
        case 5: a = u8(a - v); return;
        default: break;
    }
    // Both groups of six comparisons share these cases, since v already holds the right operand.
    // Operation 14 gives 8 % 6 = 2, a > v against another cell.
    switch ((op - 6) % 6) {
        case 0: JumpIf(track, a == v); break;
        case 1: JumpIf(track, a != v); break;
        case 2: JumpIf(track, a > v); break;
        case 3: JumpIf(track, a >= v); break;
        case 4: JumpIf(track, a <= v); break;
        default: JumpIf(track, a < v); break;
    }
}

void ply_prio(MusicPlayerInfo*, MusicPlayerTrack* track) { track->priority = ReadByte(track); }

void ply_tempo(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    // The song stores half the tempo, so a byte of 75 gives tempoD 150. tempoU is a factor in
    // 1/256 units: 256 leaves 150 and 128 gives 75.
    mp->tempoD = u16(ReadByte(track) * 2);
    mp->tempoI = u16((mp->tempoD * mp->tempoU) >> 8);
}

void ply_keysh(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->keyShift = s8(ReadByte(track));
    track->flags |= MPT_FLG_PIT;
}

void ply_voice(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    u8 voice = ReadByte(track);
    u32 address = mp->tone.addr + voice * u32(sizeof(ToneData));
    // A bad address keeps the previous instrument.
    if (!IsRomAddress(address, sizeof(ToneData))) {
        M4aLogBadData(M4A_BAD_INSTRUMENT, "instrument outside the cartridge", address);
        return;
    }
    // The entry is copied, so the extended commands can change its fields without touching the
    // bank.
    track->tone = *GbaPtrFrom<const ToneData>(address);
}

void ply_vol(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->vol = ReadByte(track);
    track->flags |= MPT_FLG_VOL;
}

void ply_pan(MusicPlayerInfo*, MusicPlayerTrack* track) {
    // The byte is centred on 64: 0 gives -64, 64 gives 0 and 127 gives 63.
    track->pan = s8(ReadByte(track) - 64);
    track->flags |= MPT_FLG_VOL;
}

void ply_bend(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->bend = s8(ReadByte(track) - 64);
    track->flags |= MPT_FLG_PIT;
}

void ply_bendr(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->bendRange = ReadByte(track);
    track->flags |= MPT_FLG_PIT;
}

void ply_lfos(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->lfoSpeed = ReadByte(track);
    // With no speed the LFO would leave the last offset in place, so it is cleared at once.
    if (!track->lfoSpeed) ClearModM(track);
}

void ply_lfodl(MusicPlayerInfo*, MusicPlayerTrack* track) { track->lfoDelay = ReadByte(track); }

void ply_mod(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->mod = ReadByte(track);
    if (!track->mod) ClearModM(track);
}

void ply_modt(MusicPlayerInfo*, MusicPlayerTrack* track) {
    u8 type = ReadByte(track);
    if (type != track->modT) {
        track->modT = type;
        // Both are flagged because the old target must lose the modulation and the new one gain
        // it.
        track->flags |= MPT_FLG_VOL | MPT_FLG_PIT;
    }
}

void ply_tune(MusicPlayerInfo*, MusicPlayerTrack* track) {
    track->tune = s8(ReadByte(track) - 64);
    track->flags |= MPT_FLG_PIT;
}

void ply_port(MusicPlayerInfo*, MusicPlayerTrack* track) {
    // Both operands are read before the range test, so a refused write still leaves cmdPtr on the
    // next command.
    u8 offset = ReadByte(track);
    u8 value = ReadByte(track);
    // Only the sound registers (0x04000060-0x040000A7) are the song's to write.
    if (offset > REG_OFFSET_FIFO_B + 3 - REG_OFFSET_SOUND1CNT_L) {
        M4aLogBadData(M4A_BAD_PORT, "register write outside the sound registers", 0x04000060u + offset);
        return;
    }
    REG8(REG_OFFSET_SOUND1CNT_L + offset) = value;
}

void ply_endtie(MusicPlayerInfo*, MusicPlayerTrack* track) {
    u8 key = *track->cmdPtr.get();
    // The key is optional. A byte of 0x80 or more is the next command, so it is left unread and
    // the track's last key is used.
    if (key < 0x80) {
        track->key = key;
        track->cmdPtr = track->cmdPtr.get() + 1;
    } else {
        key = track->key;
    }
    // ply_note links new channels at the head, so the newest matching note is found first, and one
    // call stops just that note.
    for (SoundChannel* chan = track->chan; chan; chan = chan->nextChannelPointer) {
        if ((chan->statusFlags & (SOUND_CHANNEL_SF_START | SOUND_CHANNEL_SF_ENV)) &&
            !(chan->statusFlags & SOUND_CHANNEL_SF_STOP) && chan->midiKey == key) {
            chan->statusFlags |= SOUND_CHANNEL_SF_STOP;
            return;
        }
        // A channel linked to itself would keep this loop running forever, so the link is cut.
        if (chan->nextChannelPointer == chan) {
            chan->nextChannelPointer = nullptr;
            break;
        }
    }
}

// Extended commands.
static void ply_xxx(MusicPlayerInfo* mp, MusicPlayerTrack* track) { gMPlayJumpTable[0](mp, track); }
static void ply_xwave(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.wav = ReadAddress(track); }
static void ply_xtype(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.type = ReadByte(track); }
static void ply_xatta(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.attack = ReadByte(track); }
static void ply_xdeca(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.decay = ReadByte(track); }
static void ply_xsust(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.sustain = ReadByte(track); }
static void ply_xrele(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.release = ReadByte(track); }
static void ply_xiecv(MusicPlayerInfo*, MusicPlayerTrack* track) { track->pseudoEchoVolume = ReadByte(track); }
static void ply_xiecl(MusicPlayerInfo*, MusicPlayerTrack* track) { track->pseudoEchoLength = ReadByte(track); }
static void ply_xleng(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.length = ReadByte(track); }
static void ply_xswee(MusicPlayerInfo*, MusicPlayerTrack* track) { track->tone.pan_sweep = ReadByte(track); }

// The sub-command byte is the index, so the order is part of the song format. Slots 0 and 3 run
// entry 0 of gMPlayJumpTable.
const MPlayFunc gXcmdTable[M4A_XCMD_TABLE_SIZE] = {
    ply_xxx,   ply_xwave, ply_xtype, ply_xxx,   ply_xatta, ply_xdeca,
    ply_xsust, ply_xrele, ply_xiecv, ply_xiecl, ply_xleng, ply_xswee,
};

void ply_xcmd(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    u8 sub = ReadByte(track);
    // Sub-commands past the table do not occur in songs: end the track as 0 does.
    gXcmdTable[sub < M4A_XCMD_TABLE_SIZE ? sub : 0](mp, track);
}
