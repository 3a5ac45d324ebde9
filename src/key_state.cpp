// The link players' key records, allocated from the IWRAM heap.
#include "gba/ptr.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "port/port.h"

// Each of the two link players has a key record on the IWRAM heap, and the functions here forward
// to the KeyState operations on it. SioKeyInit needs an initialised IWRAM heap and sets both
// pointers or neither. Without records, updates are dropped and the readers return 0. Two song
// helpers work on the m4a player of a given song.
static GbaPtr<KeyState> sSioKeyStateA;
static GbaPtr<KeyState> sSioKeyStateB;

// Runs at start-up on a freshly initialised IWRAM heap.
void SioKeyInit() {
    // The heap's label is put back afterwards, so only these two blocks carry SIOKEY.
    const char* label = GetIwramHeapName();
    SetIwramHeapName("SIOKEY");
    KeyState* a = static_cast<KeyState*>(IwramAlloc(sizeof(KeyState)));
    KeyState* b = static_cast<KeyState*>(IwramAlloc(sizeof(KeyState)));
    SetIwramHeapName(label);
    if (!a || !b) {
        // Without both records the link players read no keys.
        PortLog("key: no IWRAM for the link key records");
        // One of the two may have succeeded; it is given back so that no half pair stays.
        if (a) IwramFree(a);
        if (b) IwramFree(b);
        return;
    }
    // The allocator does not clear memory, and the release counters have to start at 255.
    KeyStateClear(a);
    KeyStateClear(b);
    sSioKeyStateA = a;
    sSioKeyStateB = b;
}

void SioKeyFree() {
    if (sSioKeyStateA) IwramFree(sSioKeyStateA);
    if (sSioKeyStateB) IwramFree(sSioKeyStateB);
    // Cleared pointers make a second call do nothing and the readers return 0.
    sSioKeyStateA = nullptr;
    sSioKeyStateB = nullptr;
}

void SioKeyStateUpdateA(u16 keys) {
    if (sSioKeyStateA) KeyStateUpdate(sSioKeyStateA, keys);
}
void SioKeyStateUpdateB(u16 keys) {
    if (sSioKeyStateB) KeyStateUpdate(sSioKeyStateB, keys);
}
u16 SioKeyGetHeldA() { return sSioKeyStateA ? KeyGetHeld(sSioKeyStateA) : 0; }
u16 SioKeyGetHeldB() { return sSioKeyStateB ? KeyGetHeld(sSioKeyStateB) : 0; }
u16 SioKeyGetPressedA() { return sSioKeyStateA ? KeyGetPressed(sSioKeyStateA) : 0; }
u16 SioKeyGetPressedB() { return sSioKeyStateB ? KeyGetPressed(sSioKeyStateB) : 0; }
u16 SioKeyGetRepeatA() { return sSioKeyStateA ? KeyGetRepeat(sSioKeyStateA) : 0; }
u16 SioKeyGetRepeatB() { return sSioKeyStateB ? KeyGetRepeat(sSioKeyStateB) : 0; }
// Reading changes the record's latch, so call it once per key update.
u16 SioKeyReadChordA(u16 key1, u16 key2) { return sSioKeyStateA ? KeyReadChord(sSioKeyStateA, key1, key2) : 0; }
u16 SioKeyReadChordB(u16 key1, u16 key2) { return sSioKeyStateB ? KeyReadChord(sSioKeyStateB, key1, key2) : 0; }

// Playing means: the song's player is on this song's header with a live track.
bool IsSongPlaying(u16 song) {
    MusicPlayerInfo* mp = m4aSongPlayer(song);
    // The song number indexes the table without a range check, so it has to be valid.
    return mp && mp->songHeader.get() == gSongTable[song].header.get() && (mp->status & 0xFFFF) != 0;
}

void StopSong(u16 song) {
    if (!IsSongPlaying(song)) return;
    MusicPlayerInfo* mp = m4aSongPlayer(song);
    // Overwriting the whole status drops the track bits, and with the header gone IsSongPlaying
    // answers false.
    mp->status = MUSICPLAYER_STATUS_PAUSE;
    mp->songHeader = nullptr;
}
