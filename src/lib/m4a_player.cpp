// The per-frame player step: fades, ticks, the command loop and the
// volume and pitch updates of the channels.
#include <cstring>

#include "lib/m4a_internal.h"
#include "port/port.h"

// A tick that runs this many commands without a wait is taken as a loop in
// the song data; real songs need a handful.
#define M4A_MAX_COMMANDS_PER_TICK 4096

// MPlayMain steps one player per call. It advances the fade, then runs as many ticks as the tempo
// accumulator allows, and finally passes changed volume and pitch on to the channels. A tick ages
// each live track's channels, runs commands until one sets a wait, then moves the modulation on.
// Handlers and the fade only raise bits in the track's flags, and UpdateChannels consumes them.
// Channels hang off their track in a doubly linked list, so a walk has to fetch the next one
// before unlinking the current one.
static u32 sBadDataLogged;

void M4aResetBadDataLog() { sBadDataLogged = 0; }

// Each kind owns one bit of the mask, so it is logged once until the reset; kind must stay below
// 32.
void M4aLogBadData(int kind, const char* what, u32 value) {
    if (sBadDataLogged & (1u << kind)) return;
    sBadDataLogged |= 1u << kind;
    PortLog("m4a: %s (%08x); ignored", what, value);
}

// Next channel of a list; a channel linked to itself ends the walk.
static SoundChannel* NextChannel(SoundChannel* chan) {
    SoundChannel* next = chan->nextChannelPointer;
    if (next == chan) {
        // The self link is cut in the channel too, so later walks also end here.
        chan->nextChannelPointer = nullptr;
        return nullptr;
    }
    return next;
}

// What gets cleared depends on field order: a field placed before cmdPtr is wiped at song start,
// one placed after it survives.
void Clear64byte(MusicPlayerTrack* track) {
    // Everything before the command pointer, which the song start has just set.
    memset(track, 0, offsetof(MusicPlayerTrack, cmdPtr));
}

void TrackStartReset(MusicPlayerTrack* track) {
    Clear64byte(track);
    // A plain assignment, so the start flag is gone and the reset runs only once per song start.
    track->flags = MPT_FLG_EXIST;
    track->bendRange = 2;
    // Full scale for volX, the same 64 that a completed fade-in gives (256 >> 2).
    track->volX = 64;
    track->lfoSpeed = 22;
    track->tone.type = 1;
}

// Unlinks a channel from its track. A null track means it is in no list. The channel's own links
// keep their old values, so they must not be followed afterwards.
void ClearChain(SoundChannel* chan) {
    MusicPlayerTrack* track = chan->track;
    if (!track) return;
    SoundChannel* next = chan->nextChannelPointer;
    SoundChannel* prev = chan->prevChannelPointer;
    if (next == chan) next = nullptr;
    if (prev == chan) prev = nullptr;
    if (prev)
        prev->nextChannelPointer = next;
    else
        track->chan = next;
    if (next) next->prevChannelPointer = prev;
    chan->track = nullptr;
}

// Silences the channels at once by zeroing their status, where M4aTrackEnd only requests a stop.
// The track keeps its flags, so it still exists afterwards.
void TrackStop(MusicPlayerInfo*, MusicPlayerTrack* track) {
    if (!(track->flags & MPT_FLG_EXIST)) return;
    SoundInfo* si = SoundInfoPtr();
    for (SoundChannel* chan = track->chan; chan;) {
        SoundChannel* next = NextChannel(chan);
        if (chan->statusFlags & SOUND_CHANNEL_SF_ON) {
            u8 cgbType = chan->type & TONEDATA_TYPE_CGB;
            if (cgbType && si && si->CgbOscOff) si->CgbOscOff(cgbType);
            chan->statusFlags = 0;
        }
        chan->track = nullptr;
        chan = next;
    }
    track->chan = nullptr;
}

// Ends a track for good. Its sounding channels are marked to stop and detached, and the zero flags
// tell M4aTrackCommands and PlayerTick that the track is dead.
void M4aTrackEnd(MusicPlayerTrack* track) {
    for (SoundChannel* chan = track->chan; chan;) {
        SoundChannel* next = NextChannel(chan);
        if (chan->statusFlags & SOUND_CHANNEL_SF_ON) chan->statusFlags |= SOUND_CHANNEL_SF_STOP;
        ClearChain(chan);
        chan = next;
    }
    track->flags = 0;
}

// Moves the fade one step of 16 every fadeOI calls. The low bits of fadeOV are options that the
// steps leave alone: 2 fades in, 1 makes a fade-out end as a pause that keeps the tracks.
void FadeOutBody(MusicPlayerInfo* mp, MusicPlayerTrack*) {
    if (mp->fadeOI == 0) return;
    if (--mp->fadeOC != 0) return;
    mp->fadeOC = mp->fadeOI;
    if (mp->fadeOV & 2) {
        mp->fadeOV += 16;
        // Starting from 2, sixteen steps give 258; the clamp to 256 also drops the option bit.
        if (mp->fadeOV >= 256) {
            mp->fadeOV = 256;
            mp->fadeOI = 0;
        }
    } else {
        mp->fadeOV -= 16;
        // With option 1 the value passes from 1 to -15, so the test must be signed; bit 0 is still
        // set in -15 for the checks below.
        if (s16(mp->fadeOV) <= 0) {
            for (int i = 0; i < mp->trackCount; i++) {
                MusicPlayerTrack* track = &mp->tracks[i];
                TrackStop(mp, track);
                if (!(mp->fadeOV & 1)) track->flags = 0;
            }
            if (mp->fadeOV & 1)
                mp->status |= MUSICPLAYER_STATUS_PAUSE;
            else
                mp->status = MUSICPLAYER_STATUS_PAUSE;
            mp->fadeOI = 0;
            return;
        }
    }
    for (int i = 0; i < mp->trackCount; i++) {
        MusicPlayerTrack* track = &mp->tracks[i];
        if (track->flags & MPT_FLG_EXIST) {
            // The shift discards the option bits and maps 256 to 64, for example 242 to 60.
            track->volX = u8(mp->fadeOV >> 2);
            track->flags |= MPT_FLG_VOL;
        }
    }
}

// Runs commands until one sets a wait or the track ends. On return either wait is nonzero or flags
// is zero, and PlayerTick relies on that.
void M4aTrackCommands(MusicPlayerInfo* mp, MusicPlayerTrack* track, int trackIndex) {
    SoundInfo* si = SoundInfoPtr();
    int commands = 0;
    while (track->wait == 0) {
        u32 p = track->cmdPtr.addr;
        // Tested before every command, because a handler may have moved the pointer anywhere.
        if (p < ROM_START || p > 0x09FFFFFFu) {
            PortLog("m4a: player %p track %d command pointer %p left the ROM (song %p, last cmd %02x)",
                    static_cast<void*>(mp), trackIndex, GbaPtrFrom<void>(p),
                    static_cast<const void*>(mp->songHeader.get()), 0xB1 + mp->cmd);
            M4aTrackEnd(track);
            return;
        }
        if (++commands > M4A_MAX_COMMANDS_PER_TICK) {
            M4aLogBadData(M4A_BAD_RUNAWAY, "track runs without a wait", p);
            M4aTrackEnd(track);
            return;
        }
        u8 cmd = *track->cmdPtr.get();
        if (cmd >= 0x80) {
            track->cmdPtr = track->cmdPtr.get() + 1;
            // Only 0xBD and above can be repeated by a bare data byte; waits and the lower
            // commands leave the running status alone.
            if (cmd >= 0xBD) track->runningStatus = cmd;
        } else {
            // The pointer stays on the data byte, which belongs to the repeated command as its
            // argument.
            cmd = track->runningStatus;
            if (cmd < 0x80) {
                // A data byte before any repeatable command: skip it.
                track->cmdPtr = track->cmdPtr.get() + 1;
                continue;
            }
        }
        if (cmd >= 0xCF) {
            si->plynote(u8(cmd - 0xCF), mp, track);
        } else if (cmd >= 0xB1) {
            // The byte becomes a table slot: 0xBD gives 12, ply_voice. The highest one here, 0xCE,
            // gives 29.
            mp->cmd = u8(cmd - 0xB1);
            gMPlayJumpTable[mp->cmd](mp, track);
            // The handler ended the track; with wait still zero the loop would otherwise go on
            // reading.
            if (track->flags == 0) return;
        } else {
            track->wait = gClockTable[cmd - 0x80];
        }
    }
}

// The modulation step of a track's tick.
static void LfoStep(MusicPlayerTrack* track) {
    if (!track->lfoSpeed || !track->mod) return;
    if (track->lfoDelayC) {
        track->lfoDelayC--;
        return;
    }
    // Wraps at 256, which is one full modulation cycle; at the starting speed of 22 that takes
    // about 12 ticks.
    track->lfoSpeedC = u8(track->lfoSpeedC + track->lfoSpeed);
    int c = track->lfoSpeedC;
    // Folds the counter into a triangle wave: 0 gives 0, 64 gives 64, 128 gives 0, 192 gives -64
    // and 224 gives -32. With mod 10, a counter of 32 then yields 10 * 32 >> 6 = 5.
    int n = c < 64 ? c : c >= 192 ? c - 256 : 128 - c;
    s8 modM = s8((track->mod * n) >> 6);
    if (modM != track->modM) {
        track->modM = modM;
        track->flags |= track->modT == 0 ? MPT_FLG_PIT : MPT_FLG_VOL;
    }
}

// One tick of every track; 0 when no track was left alive.
static u32 PlayerTick(MusicPlayerInfo* mp) {
    u32 alive = 0;
    for (int i = 0; i < mp->trackCount; i++) {
        MusicPlayerTrack* track = &mp->tracks[i];
        if (!(track->flags & MPT_FLG_EXIST)) continue;
        for (SoundChannel* chan = track->chan; chan;) {
            SoundChannel* next = NextChannel(chan);
            if (!(chan->statusFlags & SOUND_CHANNEL_SF_ON)) {
                ClearChain(chan);
            } else if (chan->gateTime && --chan->gateTime == 0) {
                chan->statusFlags |= SOUND_CHANNEL_SF_STOP;
            }
            chan = next;
        }
        if (track->flags & MPT_FLG_START) TrackStartReset(track);
        // Set before the commands run, so a track that ends in this tick still counts as alive and
        // the player pauses a tick later.
        alive |= 1u << i;
        M4aTrackCommands(mp, track, i);
        if (track->flags == 0) continue;
        // Cannot underflow: the command loop leaves a living track only with a nonzero wait.
        track->wait--;
        LfoStep(track);
    }
    mp->clock++;
    return alive;
}

// Applies a track's changed volume and pitch to its channels.
static void UpdateChannels(MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    SoundInfo* si = SoundInfoPtr();
    TrkVolPitSet(mp, track);
    for (SoundChannel* chan = track->chan; chan;) {
        SoundChannel* next = NextChannel(chan);
        if (!(chan->statusFlags & SOUND_CHANNEL_SF_ON)) {
            ClearChain(chan);
            chan = next;
            continue;
        }
        u8 cgbType = chan->type & TONEDATA_TYPE_CGB;
        // The same record seen as a CGB channel; this view is used only where cgbType is nonzero.
        CgbChannel* cgb = reinterpret_cast<CgbChannel*>(chan);
        if (track->flags & MPT_FLG_VOL) {
            ChnVolSet(chan, track);
            if (cgbType) cgb->modify |= 1;
        }
        if (track->flags & MPT_FLG_PIT) {
            int key = chan->key + s8(track->keyM);
            // Without the clamp, a key of -1 would turn into 255 in the cast to u8.
            if (key < 0) key = 0;
            if (cgbType) {
                cgb->frequency = si->MidiKeyToCgbFreq(cgbType, u8(key), track->pitM);
                cgb->modify |= 2;
            } else if (chan->wav) {
                chan->frequency = MidiKeyToFreq(chan->wav, u8(key), track->pitM);
            }
        }
        chan = next;
    }
    // Drops the four change bits that MPlayMain tests with 0x0F and keeps the rest.
    track->flags &= 0xF0;
}

void MPlayMain(MusicPlayerInfo* mp) {
    // The chain: each call first steps the previously opened player.
    if (mp->MPlayMainNext) mp->MPlayMainNext(mp->musicPlayerNext);
    if (mp->ident != ID_NUMBER) return;
    // Any value but ID_NUMBER marks the player as busy, so a nested call returns above. The chain
    // was called before that test, so a busy player does not hold up the others.
    mp->ident++;
    if (!(mp->status & MUSICPLAYER_STATUS_PAUSE)) {
        FadeOutBody(mp, nullptr);
        // Tested again because the fade may just have paused the player.
        if (!(mp->status & MUSICPLAYER_STATUS_PAUSE)) {
            // A tick costs 150. With tempoI 225 the first frame runs one tick and keeps 75, the
            // next reaches 300 and runs two.
            mp->tempoC += mp->tempoI;
            while (mp->tempoC >= 150) {
                if (mp->trackCount == 0) {
                    mp->clock++;
                    mp->status = MUSICPLAYER_STATUS_PAUSE;
                    break;
                }
                u32 alive = PlayerTick(mp);
                if (alive == 0) {
                    mp->status = MUSICPLAYER_STATUS_PAUSE;
                    break;
                }
                // One bit per living track: tracks 0 and 2 give 5.
                mp->status = alive;
                mp->tempoC -= 150;
            }
            for (int i = 0; i < mp->trackCount; i++) {
                MusicPlayerTrack* track = &mp->tracks[i];
                // Done once after all ticks, so their changes are merged, and a fade step reaches
                // the channels even in a frame without a tick.
                if ((track->flags & MPT_FLG_EXIST) && (track->flags & 0x0F)) UpdateChannels(mp, track);
            }
        }
    }
    mp->ident = ID_NUMBER;
}
