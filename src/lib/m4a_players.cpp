// The engine's records and the player table.
#include "lib/m4a_internal.h"

// Holds the engine's global records and the table that ties each player to its slice of the shared
// track array. m4aSoundInit fills the records, then walks the table to open every row that has a
// player.
SoundInfo gSoundInfo;
CgbChannel gCgbChans[4] = {};
// One area shared by all players of the table; m4aSoundInit points each of them at it.
u8 gMPlayMemAccArea[16];
// Every player's tracks in one area, in player order (the order ties use).
MusicPlayerTrack gMPlayTracks[NUM_MPLAY_TRACKS] = {};
// Empty until SoundInit copies the template in, so no track may run commands before that.
MPlayFunc gMPlayJumpTable[M4A_JUMP_TABLE_SIZE] = {};

MusicPlayerInfo gMPlayInfo_BGM;
MusicPlayerInfo gMPlayInfo1;
MusicPlayerInfo gMPlayInfo2;
MusicPlayerInfo gMPlayInfo3;
MusicPlayerInfo gMPlayInfo4;
MusicPlayerInfo gMPlayInfo5;
MusicPlayerInfo gMPlayInfo6;
MusicPlayerInfo gMPlayInfo7;
MusicPlayerInfo gMPlayInfo8;
MusicPlayerInfo gMPlayInfo9;
MusicPlayerInfo gMPlayInfo10;
MusicPlayerInfo gMPlayInfo11;
MusicPlayerInfo gMPlayInfo12;
MusicPlayerInfo gMPlayInfo16;
MusicPlayerInfo gMPlayInfo17;
MusicPlayerInfo gMPlayInfo18;
MusicPlayerInfo gMPlayInfo19;
MusicPlayerInfo gMPlayInfo20;
MusicPlayerInfo gMPlayInfo21;
MusicPlayerInfo gMPlayInfo22;
MusicPlayerInfo gMPlayInfo23;
MusicPlayerInfo gMPlayInfo24;
MusicPlayerInfo gMPlayInfo25;

const u16 gNumMusicPlayers = NUM_MUSIC_PLAYERS;

// The row index is the player number. The empty rows 13 to 15 keep 16 and later in place, and code
// walking the table must skip them. Slices are contiguous: a row starts where the previous one
// ends, such as 14 + 1 = 15, so changing a track count means moving every later start.
const MusicPlayer gMPlayTable[NUM_MUSIC_PLAYERS] = {
    {&gMPlayInfo_BGM, &gMPlayTracks[0], 14, 0},
    {&gMPlayInfo1, &gMPlayTracks[14], 1, 0},
    {&gMPlayInfo2, &gMPlayTracks[15], 1, 0},
    {&gMPlayInfo3, &gMPlayTracks[16], 2, 0},
    {&gMPlayInfo4, &gMPlayTracks[18], 4, 0},
    {&gMPlayInfo5, &gMPlayTracks[22], 6, 0},
    {&gMPlayInfo6, &gMPlayTracks[28], 1, 0},
    {&gMPlayInfo7, &gMPlayTracks[29], 1, 0},
    {&gMPlayInfo8, &gMPlayTracks[30], 2, 0},
    {&gMPlayInfo9, &gMPlayTracks[32], 1, 0},
    {&gMPlayInfo10, &gMPlayTracks[33], 3, 0},
    {&gMPlayInfo11, &gMPlayTracks[36], 1, 0},
    {&gMPlayInfo12, &gMPlayTracks[37], 1, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {&gMPlayInfo16, &gMPlayTracks[38], 2, 0},
    {&gMPlayInfo17, &gMPlayTracks[40], 1, 0},
    {&gMPlayInfo18, &gMPlayTracks[41], 1, 0},
    {&gMPlayInfo19, &gMPlayTracks[42], 1, 0},
    {&gMPlayInfo20, &gMPlayTracks[43], 1, 0},
    {&gMPlayInfo21, &gMPlayTracks[44], 1, 0},
    {&gMPlayInfo22, &gMPlayTracks[45], 1, 0},
    {&gMPlayInfo23, &gMPlayTracks[46], 1, 0},
    {&gMPlayInfo24, &gMPlayTracks[47], 2, 0},
    {&gMPlayInfo25, &gMPlayTracks[49], 2, 0},
};
// The last slice starts at 49 and has 2 tracks. Only the total is checked, not overlaps between
// rows.
static_assert(NUM_MPLAY_TRACKS == 51);
