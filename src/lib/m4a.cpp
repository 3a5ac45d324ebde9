// Song control: the entry points that start, stop, fade and adjust players.
#include "lib/m4a_internal.h"

// Looks a song number up in the cartridge's song table, follows the row to its player and changes
// that player's record and tracks. The ident field serves as a lock: a change goes ahead only
// while it holds ID_NUMBER, raises it by one and restores it at the end, so a call that meets a
// busy player does nothing. Volume, pitch and pan calls only store the new value and raise flags
// in the track for later processing.
MusicPlayerInfo* m4aSongPlayer(u16 song) {
    if (song >= NUM_SONGS) return nullptr;
    const Song& row = gSongTable[song];
    if (row.ms >= NUM_MUSIC_PLAYERS) {
        M4aLogBadData(M4A_BAD_SONG, "song row names no player", song);
        return nullptr;
    }
    return gMPlayTable[row.ms].info;
}

// The song's player and header, or null when the row is not usable.
static MusicPlayerInfo* SongPlayer(u16 song, const SongHeader** header) {
    MusicPlayerInfo* mp = m4aSongPlayer(song);
    // On null, *header is left unset, so callers test the player first.
    if (!mp) return nullptr;
    *header = gSongTable[song].header;
    return mp;
}

int m4aTrackIsBgm(const MusicPlayerTrack* track) {
    const MusicPlayerTrack* first = gMPlayInfo_BGM.tracks;
    return track && first && track >= first && track < first + gMPlayInfo_BGM.trackCount;
}

static bool HeaderUsable(const SongHeader* header) {
    u32 address = GbaAddr(header);
    // The 8 fixed bytes are checked before trackCount is read from them; ten tracks then need 8 +
    // 40 bytes.
    if (!IsRomAddress(address, 8, alignof(SongHeader)) || !IsRomAddress(address, 8 + 4u * header->trackCount)) {
        M4aLogBadData(M4A_BAD_SONG, "song header outside the cartridge", address);
        return false;
    }
    return true;
}

void MPlayStart(MusicPlayerInfo* mp, const SongHeader* header) {
    if (mp->ident != ID_NUMBER || !HeaderUsable(header)) return;
    mp->ident++;
    mp->status = 0;
    mp->songHeader = header;
    mp->tone = GbaPtr<const ToneData>::FromAddress(header->tone);
    mp->priority = header->priority;
    mp->clock = 0;
    // These agree with the formula in m4aMPlayTempoControl: 150 * 256 >> 8 = 150.
    mp->tempoD = 150;
    mp->tempoU = 256;
    mp->tempoI = 150;
    mp->tempoC = 0;
    mp->fadeOI = 0;
    int i = 0;
    // The smaller count wins: a 10-part song on an 8-track player drops its last two parts, while
    // a 3-part song leaves five tracks, which the next loop stops and marks unused.
    for (; i < header->trackCount && i < mp->trackCount; i++) {
        MusicPlayerTrack* track = &mp->tracks[i];
        TrackStop(mp, track);
        track->flags = MPT_FLG_EXIST | MPT_FLG_START;
        track->chan = nullptr;
        track->cmdPtr = GbaPtr<const u8>::FromAddress(M4aRead32(reinterpret_cast<const u8*>(&header->part[i])));
    }
    for (; i < mp->trackCount; i++) {
        TrackStop(mp, &mp->tracks[i]);
        mp->tracks[i].flags = 0;
    }
    // Bit 7 says that the song brings its own reverb; without it the current setting stays.
    if (header->reverb & 0x80) m4aSoundMode(header->reverb);
    mp->ident = ID_NUMBER;
}

void m4aSongNumStart(u16 song) {
    const SongHeader* header;
    if (MusicPlayerInfo* mp = SongPlayer(song, &header)) MPlayStart(mp, header);
}

void m4aSongNumStartOrChange(u16 song) {
    const SongHeader* header;
    MusicPlayerInfo* mp = SongPlayer(song, &header);
    if (!mp) return;
    // A paused song starts over here, whereas m4aSongNumStartOrContinue resumes it. MPlayStart
    // zeroes status, so a song counts as playing only once its track bits have been set.
    if (mp->songHeader != header || !(mp->status & MUSICPLAYER_STATUS_TRACK) || (mp->status & MUSICPLAYER_STATUS_PAUSE))
        MPlayStart(mp, header);
}

void m4aSongNumStartOrContinue(u16 song) {
    const SongHeader* header;
    MusicPlayerInfo* mp = SongPlayer(song, &header);
    if (!mp) return;
    if (mp->songHeader != header || !(mp->status & MUSICPLAYER_STATUS_TRACK))
        MPlayStart(mp, header);
    else if (mp->status & MUSICPLAYER_STATUS_PAUSE)
        MPlayContinue(mp);
}

void m4aSongNumStop(u16 song) {
    const SongHeader* header;
    MusicPlayerInfo* mp = SongPlayer(song, &header);
    // The player may have gone on to another song, which must keep playing.
    if (mp && mp->songHeader == header) m4aMPlayStop(mp);
}

void m4aSongNumContinue(u16 song) {
    const SongHeader* header;
    MusicPlayerInfo* mp = SongPlayer(song, &header);
    if (mp && mp->songHeader == header) MPlayContinue(mp);
}

void m4aMPlayStop(MusicPlayerInfo* mp) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    // The track bits and the song header stay, so MPlayContinue can resume by clearing this bit.
    mp->status |= MUSICPLAYER_STATUS_PAUSE;
    for (int i = 0; i < mp->trackCount; i++) TrackStop(mp, &mp->tracks[i]);
    mp->ident = ID_NUMBER;
}

void MPlayContinue(MusicPlayerInfo* mp) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    mp->status &= ~MUSICPLAYER_STATUS_PAUSE;
    mp->ident = ID_NUMBER;
}

void m4aMPlayContinue(MusicPlayerInfo* mp) { MPlayContinue(mp); }

void m4aMPlayAllStop() {
    for (const MusicPlayer& row : gMPlayTable)
        if (row.info) m4aMPlayStop(row.info);
}

void m4aMPlayAllContinue() {
    for (const MusicPlayer& row : gMPlayTable)
        if (row.info) MPlayContinue(row.info);
}

static void StartFade(MusicPlayerInfo* mp, u16 speed, u16 level) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    mp->fadeOC = speed;
    mp->fadeOI = speed;
    mp->fadeOV = level;
    // Level 2 is the fade-in, which must also wake a paused player; 256 and 257 leave the pause
    // bit as it is.
    if (level == 2) mp->status &= ~MUSICPLAYER_STATUS_PAUSE;
    mp->ident = ID_NUMBER;
}

void MPlayFadeOut(MusicPlayerInfo* mp, u16 speed) { StartFade(mp, speed, 256); }
void m4aMPlayFadeOut(MusicPlayerInfo* mp, u16 speed) { StartFade(mp, speed, 256); }
void m4aMPlayFadeOutTemporarily(MusicPlayerInfo* mp, u16 speed) { StartFade(mp, speed, 257); }
void m4aMPlayFadeIn(MusicPlayerInfo* mp, u16 speed) { StartFade(mp, speed, 2); }

void m4aMPlayImmInit(MusicPlayerInfo* mp) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    for (int i = 0; i < mp->trackCount; i++) {
        MusicPlayerTrack* track = &mp->tracks[i];
        if ((track->flags & MPT_FLG_EXIST) && (track->flags & MPT_FLG_START)) TrackStartReset(track);
    }
    mp->ident = ID_NUMBER;
}

void m4aMPlayTempoControl(MusicPlayerInfo* mp, u16 tempo) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    mp->tempoU = tempo;
    // A tempo of 256 is normal speed: with tempoD at 150, 512 gives 300 and 128 gives 75.
    mp->tempoI = u16((mp->tempoD * mp->tempoU) >> 8);
    mp->ident = ID_NUMBER;
}

// Applies a change to every selected existing track of a player.
template <typename F>
static void ForTracks(MusicPlayerInfo* mp, u16 trackBits, F change) {
    if (mp->ident != ID_NUMBER) return;
    mp->ident++;
    for (int i = 0; i < mp->trackCount; i++) {
        MusicPlayerTrack* track = &mp->tracks[i];
        // Bit i selects track i, so 0x0005 means tracks 0 and 2.
        if ((trackBits & (1u << i)) && (track->flags & MPT_FLG_EXIST)) change(track);
    }
    mp->ident = ID_NUMBER;
}

void m4aMPlayVolumeControl(MusicPlayerInfo* mp, u16 trackBits, u16 volume) {
    ForTracks(mp, trackBits, [volume](MusicPlayerTrack* t) {
        t->volX = u8(volume / 4);
        t->flags |= MPT_FLG_VOL;
    });
}

void m4aMPlayPitchControl(MusicPlayerInfo* mp, u16 trackBits, s16 pitch) {
    ForTracks(mp, trackBits, [pitch](MusicPlayerTrack* t) {
        // The high byte counts whole keys and the low byte 256ths of a key: 0x0180 gives 1 and
        // 0x80, and -128 gives -1 and 0x80, half a key down.
        t->keyShiftX = s8(pitch >> 8);
        t->pitX = u8(pitch);
        t->flags |= MPT_FLG_PIT;
    });
}

void m4aMPlayPanpotControl(MusicPlayerInfo* mp, u16 trackBits, s8 pan) {
    ForTracks(mp, trackBits, [pan](MusicPlayerTrack* t) {
        t->panX = pan;
        // Panning has no flag of its own; it shares those of the volume.
        t->flags |= MPT_FLG_VOL;
    });
}

void m4aMPlayModDepthSet(MusicPlayerInfo* mp, u16 trackBits, u8 modDepth) {
    ForTracks(mp, trackBits, [modDepth](MusicPlayerTrack* t) {
        t->mod = modDepth;
        if (!t->mod) ClearModM(t);
    });
}

void m4aMPlayLFOSpeedSet(MusicPlayerInfo* mp, u16 trackBits, u8 lfoSpeed) {
    ForTracks(mp, trackBits, [lfoSpeed](MusicPlayerTrack* t) {
        t->lfoSpeed = lfoSpeed;
        // As with zero depth, a stopped LFO must not leave its last modulation on the track.
        if (!t->lfoSpeed) ClearModM(t);
    });
}
