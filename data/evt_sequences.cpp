// The 195 story events' sequence records.
//
// PLACEHOLDER DATA: the routing fields (next event, map, battle, exit code,
// story advance, world, mini-game level) are the game's; the timing (tracks,
// camera, script, cues, end frame) is a marked placeholder that a complete
// data set replaces without touching the event player. Event 77 carries a
// boss track (chara 96) so that a boss body can be seen in a cut-scene.
#include "evt/evt_data.h"
#include "evt_assets.h"

namespace {

// Fills two neighbouring fields, x then y, from one pixel position. The shift by 8 leaves eight
// fractional bits, so XY(96, 104) yields 96 * 256 = 24576 and 104 * 256 = 26624. Because it
// expands to two initializers, it counts as two values when matching a record's fields by
// position.
#define XY(px, py) s32(px) << 8, s32(py) << 8

// Placeholder timing shared by every event: the player stands, walks and stops.
constexpr u16 kEndFrame = 180;  // placeholder
// The second value of each record rises through the list (60, 120, 0xFFFF), and the last lies far
// beyond kEndFrame, so the standing pose lasts to the end of the event. The track that points here
// stores no record count, so the end flag in the final record is what marks the list's length.
// That flag shares a field with the motion; the u32 cast makes the combined value a plain integer.
// The final position repeats the target of the move, (152, 112), so the character stays where the
// walk took it.
constexpr EventCharaKeyframe kWalkKeyframes[] = {
    {0, 60, XY(96, 104), 0, 0, CHARA_MOTION_SET_POSITION, nullptr, nullptr},
    {1, 120, XY(152, 112), 0, 0, CHARA_MOTION_MOVE_TO, nullptr, nullptr},
    {0, 0xFFFF, XY(152, 112), 0, 0, u32(CHARA_MOTION_STAND) | CHARA_KEYFRAME_FLAG_END, nullptr, nullptr},
};
// The cage boss stands, then gets its cut-scene signal (animation 943).
constexpr EventCharaKeyframe kBossKeyframes[] = {
    {0, 90, XY(256, 340), 0, 0, CHARA_MOTION_STAND, nullptr, nullptr},
    {943, 0xFFFF, XY(256, 340), 0, 0, u32(CHARA_MOTION_STAND) | CHARA_KEYFRAME_FLAG_END, nullptr, nullptr},
};
// One track: the walk, for chara 0. It has to stay a real array even with a single element,
// because SEQS derives the track count from its size, here 1.
constexpr EventCharaTrack kTracks[] = {{kWalkKeyframes, 0}};
// The same walk for chara 0 plus the boss keyframes for chara 96. SEQS counts two tracks from the
// array size, so adding a track here needs no other edit.
constexpr EventCharaTrack kBossTracks[] = {{kWalkKeyframes, 0}, {kBossKeyframes, 96}};
// The upper half of a camera frame is not read (0xFFFF as in the shipped data).
constexpr EventCameraKeyframe kCamera[] = {
    {s32(0xFFFF0000u | 0xFFFF), XY(128, 112), 0, EVENT_CHARA_NONE, u32(CAMERA_MODE_KEEP) | CAMERA_KEYFRAME_FLAG_END, 0,
     nullptr},
};
// The script for events with nothing to say: one entry that is already the last, with text address
// 0 and a frame of 0xFFFF, which kEndFrame (180) never reaches. Face 62 is one past the last
// portrait, since the portraits are numbered 0-61; the narration entry of event 0 uses the same
// value.
constexpr MessageScriptEntry kScript[] = {{62, 0, 0, 1, 0, MSG_SCRIPT_FLAG_END, 0xFFFF}};
// Event 0: narration, a portrait text of two pages and a second entry in the
// kept window; the question events ask yes/no once.
constexpr MessageScriptEntry kScriptEvent0[] = {
    {62, 0, 1, 1, EVT_SCRIPT_TEXT_ADDR(0), 0, 20},
    {0, 0, 0, 1, EVT_SCRIPT_TEXT_ADDR(1), 0, 40},
    {0, 1, 4, 1, EVT_SCRIPT_TEXT_ADDR(2), MSG_SCRIPT_FLAG_END, 41},
};
// A single entry carries both flags, so the question is also the end of the script. It uses
// portrait 1 and text 3, whose record lies at 0x09A68000 + 3 * 0x400 = 0x09A68C00. Events 68, 83
// and 84 share it, and each of them starts a battle, so a change here shows in all three.
constexpr MessageScriptEntry kScriptQuestion[] = {
    {1, 0, 1, 1, EVT_SCRIPT_TEXT_ADDR(3), MSG_SCRIPT_FLAG_YES_NO | MSG_SCRIPT_FLAG_END, 20},
};
// A cue list that holds just its terminator. The frame 0xFFFF lies past kEndFrame, so sound 0 is
// not due while the event runs. Like the keyframes, the cues are passed without a count and need
// the end flag on their last entry.
constexpr EvSoundCue kCues[] = {{0, 0xFFFF, EV_SOUND_FLAG_END, 0}};
// Event 0: its music from the start and one sound.
constexpr EvSoundCue kCuesEvent0[] = {{5, 0, 0, 0}, {302, 30, EV_SOUND_FLAG_END, 0}};

// One row: tracks, cues, toMap, startsBattle, toMapFld, battleId, nextEvent,
// exitCode, advancesStory, world, brambleLevel (toTitle and toCopyright are never set).
#define SEQS(tracks, script, cues, map, battle, mapFld, battleId, next, exit, adv, world, bramble)                \
    {u8(sizeof(tracks) / sizeof(tracks[0])), tracks, kCamera, script, cues, nullptr, kEndFrame, map, battle, 0, 0, \
     mapFld, battleId, next, 0, {0, 0}, exit, adv, world, bramble}
// Shorthand for rows that use the silent script: it slips kScript in as the second argument of
// SEQS and forwards the rest unchanged. Nine values must follow the cues, in the order map,
// battle, mapFld, battleId, next, exit, adv, world, bramble. They are matched by position alone,
// so two swapped numbers still compile. The tracks argument must be the name of an array, not a
// pointer, or the sizeof division in SEQS gives a wrong count.
#define SEQ(tracks, cues, ...) SEQS(tracks, kScript, cues, __VA_ARGS__)

// The one row with both a script and cues of its own. It ends with exit code 1. In this and the
// following rows 0xFFFF stands for no next event or no exit code, and 255 for no world or no
// mini-game level; event ids stop at 194, so 0xFFFF cannot be mistaken for one.
constexpr EventSequenceDef kEvent0 = SEQS(kTracks, kScriptEvent0, kCuesEvent0, 0, 0, 0, 0, 0xFFFF, 1, 0, 255, 255);
// Leads to event 2, which has no next event and ends the chain with exit code 2. Chains like this
// are linked by event id alone, so renumbering an event means correcting each row that names it.
constexpr EventSequenceDef kEvent1 = SEQ(kTracks, kCues, 0, 0, 0, 0, 2, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent2 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 2, 0, 255, 255);
// Exit codes follow no rule based on the event id. Codes 2 to 4 happen to match here, but event 19
// has code 5, event 25 has code 10 and event 27 has code 6.
constexpr EventSequenceDef kEvent3 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 3, 0, 255, 255);
constexpr EventSequenceDef kEvent4 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 4, 0, 255, 255);
// toMapFld is set here, not toMap. The two are separate fields, third and first of the nine
// values, and no row sets both.
constexpr EventSequenceDef kEvent5 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent6 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 8, which starts battle 148.
constexpr EventSequenceDef kEvent7 = SEQ(kTracks, kCues, 0, 0, 0, 0, 8, 0xFFFF, 0, 255, 255);
// A battle row with a battle id: startsBattle is 1, battleId is 148 and there is no next event.
// Every row with a nonzero battle id has this shape.
constexpr EventSequenceDef kEvent8 = SEQ(kTracks, kCues, 0, 1, 0, 148, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent9 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent10 = SEQ(kTracks, kCues, 0, 1, 0, 162, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 12, which sets toMap. A chain's destination stands in its last row; the rows
// before it carry just the next id.
constexpr EventSequenceDef kEvent11 = SEQ(kTracks, kCues, 0, 0, 0, 0, 12, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent12 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Three events in a row, 13 to 14 to 15, and the last sets toMap. Events 16-18, 22-24, 34-36,
// 37-39 and 41-43 are built the same way.
constexpr EventSequenceDef kEvent13 = SEQ(kTracks, kCues, 0, 0, 0, 0, 14, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent14 = SEQ(kTracks, kCues, 0, 0, 0, 0, 15, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent15 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent16 = SEQ(kTracks, kCues, 0, 0, 0, 0, 17, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent17 = SEQ(kTracks, kCues, 0, 0, 0, 0, 18, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent18 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent19 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 5, 0, 255, 255);
constexpr EventSequenceDef kEvent20 = SEQ(kTracks, kCues, 0, 0, 0, 0, 21, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent21 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent22 = SEQ(kTracks, kCues, 0, 0, 0, 0, 23, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent23 = SEQ(kTracks, kCues, 0, 0, 0, 0, 24, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent24 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Exit code 10, although events on either side use lower ones. The codes 7, 8 and 9 occur in no
// row.
constexpr EventSequenceDef kEvent25 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 10, 0, 255, 255);
constexpr EventSequenceDef kEvent26 = SEQ(kTracks, kCues, 0, 1, 0, 163, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent27 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 6, 0, 255, 255);
constexpr EventSequenceDef kEvent28 = SEQ(kTracks, kCues, 0, 0, 0, 0, 29, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent29 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent30 = SEQ(kTracks, kCues, 0, 1, 0, 161, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent31 = SEQ(kTracks, kCues, 0, 0, 0, 0, 32, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent32 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent33 = SEQ(kTracks, kCues, 0, 1, 0, 168, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent34 = SEQ(kTracks, kCues, 0, 0, 0, 0, 35, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent35 = SEQ(kTracks, kCues, 0, 0, 0, 0, 36, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent36 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent37 = SEQ(kTracks, kCues, 0, 0, 0, 0, 38, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent38 = SEQ(kTracks, kCues, 0, 0, 0, 0, 39, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent39 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent40 = SEQ(kTracks, kCues, 0, 1, 0, 164, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent41 = SEQ(kTracks, kCues, 0, 0, 0, 0, 42, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent42 = SEQ(kTracks, kCues, 0, 0, 0, 0, 43, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent43 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// The world field is the sole route out of this row: world 11, with no next event, map, battle or
// exit code. Events 53 (world 9) and 61 (world 12) are the other two rows that set it.
constexpr EventSequenceDef kEvent44 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 11, 255);
constexpr EventSequenceDef kEvent45 = SEQ(kTracks, kCues, 0, 1, 0, 175, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent46 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent47 = SEQ(kTracks, kCues, 0, 0, 0, 0, 48, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent48 = SEQ(kTracks, kCues, 0, 1, 0, 169, 0xFFFF, 0xFFFF, 0, 255, 255);
// Start of a five-event chain, 49 to 53, that ends by setting world 9.
constexpr EventSequenceDef kEvent49 = SEQ(kTracks, kCues, 0, 0, 0, 0, 50, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent50 = SEQ(kTracks, kCues, 0, 0, 0, 0, 51, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent51 = SEQ(kTracks, kCues, 0, 0, 0, 0, 52, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent52 = SEQ(kTracks, kCues, 0, 0, 0, 0, 53, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent53 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 9, 255);
constexpr EventSequenceDef kEvent54 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent55 = SEQ(kTracks, kCues, 0, 1, 0, 154, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent56 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 11, 0, 255, 255);
constexpr EventSequenceDef kEvent57 = SEQ(kTracks, kCues, 0, 0, 0, 0, 58, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent58 = SEQ(kTracks, kCues, 0, 1, 0, 170, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent59 = SEQ(kTracks, kCues, 0, 1, 0, 174, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 61, which sets world 12.
constexpr EventSequenceDef kEvent60 = SEQ(kTracks, kCues, 0, 0, 0, 0, 61, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent61 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 12, 255);
constexpr EventSequenceDef kEvent62 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent63 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent64 = SEQ(kTracks, kCues, 0, 1, 0, 173, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent65 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent66 = SEQ(kTracks, kCues, 0, 1, 0, 165, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 68, which asks the yes/no question and starts battle 156.
constexpr EventSequenceDef kEvent67 = SEQ(kTracks, kCues, 0, 0, 0, 0, 68, 0xFFFF, 0, 255, 255);
// Written with SEQS rather than SEQ because it replaces the silent script with the question. Its
// routing matches event 70, which starts the same battle 156 without asking.
constexpr EventSequenceDef kEvent68 = SEQS(kTracks, kScriptQuestion, kCues, 0, 1, 0, 156, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent69 = SEQ(kTracks, kCues, 0, 0, 0, 0, 70, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent70 = SEQ(kTracks, kCues, 0, 1, 0, 156, 0xFFFF, 0xFFFF, 0, 255, 255);
// Sets startsBattle together with a next event while battleId stays 0. The rows for events 124,
// 154, 165, 170, 176, 177, 180, 182 and 192 have this form as well. In every other battle row the
// battle id is nonzero and the next event is 0xFFFF, so keep the two forms apart when editing.
constexpr EventSequenceDef kEvent71 = SEQ(kTracks, kCues, 0, 1, 0, 0, 72, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent72 = SEQ(kTracks, kCues, 0, 0, 0, 0, 73, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent73 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 12, 0, 255, 255);
// advancesStory is the sole thing set: no next event, map, battle or exit code. The other rows
// with this flag, from event 88 to event 184, are equally bare.
constexpr EventSequenceDef kEvent74 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent75 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent76 = SEQ(kTracks, kCues, 0, 0, 0, 0, 77, 0xFFFF, 0, 255, 255);
// The one row that uses kBossTracks, so its track count is 2 instead of 1. It is reached from
// event 76 and starts battle 152.
constexpr EventSequenceDef kEvent77 = SEQ(kBossTracks, kCues, 0, 1, 0, 152, 0xFFFF, 0xFFFF, 0, 255, 255);
// Goes to event 80, not to 79. Event 79 also names 80, so two chains join there and a change to
// event 80 affects both.
constexpr EventSequenceDef kEvent78 = SEQ(kTracks, kCues, 0, 0, 0, 0, 80, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent79 = SEQ(kTracks, kCues, 0, 0, 0, 0, 80, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent80 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle 121 is shared by events 81, 83, 84 and 85. Of these, 83 and 84 ask the question first,
// while 81 and 85 do not.
constexpr EventSequenceDef kEvent81 = SEQ(kTracks, kCues, 0, 1, 0, 121, 0xFFFF, 0xFFFF, 0, 255, 255);
// Skips over events 83-85 and goes straight to 86, which sets toMapFld. Consecutive ids do not
// imply a chain; the next field alone does.
constexpr EventSequenceDef kEvent82 = SEQ(kTracks, kCues, 0, 0, 0, 0, 86, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent83 = SEQS(kTracks, kScriptQuestion, kCues, 0, 1, 0, 121, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent84 = SEQS(kTracks, kScriptQuestion, kCues, 0, 1, 0, 121, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent85 = SEQ(kTracks, kCues, 0, 1, 0, 121, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent86 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent87 = SEQ(kTracks, kCues, 0, 1, 0, 122, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent88 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent89 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent90 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 92, which starts battle 155.
constexpr EventSequenceDef kEvent91 = SEQ(kTracks, kCues, 0, 0, 0, 0, 92, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent92 = SEQ(kTracks, kCues, 0, 1, 0, 155, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent93 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent94 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent95 = SEQ(kTracks, kCues, 0, 1, 0, 120, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent96 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent97 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent98 = SEQ(kTracks, kCues, 0, 0, 0, 0, 99, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent99 = SEQ(kTracks, kCues, 0, 1, 0, 150, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent100 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent101 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent102 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent103 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent104 = SEQ(kTracks, kCues, 0, 0, 0, 0, 105, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent105 = SEQ(kTracks, kCues, 0, 1, 0, 151, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent106 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent107 = SEQ(kTracks, kCues, 0, 1, 0, 123, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent108 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent109 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent110 = SEQ(kTracks, kCues, 0, 1, 0, 124, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent111 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Leads to event 113, which starts battle 149.
constexpr EventSequenceDef kEvent112 = SEQ(kTracks, kCues, 0, 0, 0, 0, 113, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent113 = SEQ(kTracks, kCues, 0, 1, 0, 149, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent114 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent115 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent116 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent117 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent118 = SEQ(kTracks, kCues, 0, 1, 0, 158, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent119 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent120 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent121 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent122 = SEQ(kTracks, kCues, 0, 1, 0, 159, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent123 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Starts a battle with battleId 0 and names event 125 as next; that row starts battle 160.
constexpr EventSequenceDef kEvent124 = SEQ(kTracks, kCues, 0, 1, 0, 0, 125, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent125 = SEQ(kTracks, kCues, 0, 1, 0, 160, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent126 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent127 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent128 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent129 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle 153 is also started by event 152, so the battle id does not identify the event that led
// to it.
constexpr EventSequenceDef kEvent130 = SEQ(kTracks, kCues, 0, 1, 0, 153, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent131 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// First of fifteen rows, events 132-146, whose only route is the mini-game level in the last
// value. Level 0 is a real level here, which is why unused rows need 255 and cannot simply hold 0.
// Several events may share a level: 132 and 133 both have level 0.
constexpr EventSequenceDef kEvent132 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 0);
constexpr EventSequenceDef kEvent133 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 0);
constexpr EventSequenceDef kEvent134 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 1);
constexpr EventSequenceDef kEvent135 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 2);
constexpr EventSequenceDef kEvent136 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 2);
constexpr EventSequenceDef kEvent137 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 3);
constexpr EventSequenceDef kEvent138 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 4);
constexpr EventSequenceDef kEvent139 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 5);
constexpr EventSequenceDef kEvent140 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 6);
// Level 7 is shared by the six events 141-146, so the level cannot be computed from the event id.
constexpr EventSequenceDef kEvent141 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
constexpr EventSequenceDef kEvent142 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
constexpr EventSequenceDef kEvent143 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
constexpr EventSequenceDef kEvent144 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
constexpr EventSequenceDef kEvent145 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
constexpr EventSequenceDef kEvent146 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 7);
// Leads to event 148, which sets toMap. The mini-game level is back to 255 from here on.
constexpr EventSequenceDef kEvent147 = SEQ(kTracks, kCues, 0, 0, 0, 0, 148, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent148 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent149 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent150 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent151 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// 153 in this row is a battle id, not the next event, although event 153 follows directly. The
// next event is the value after it, 0xFFFF. Event 153 in turn starts battle 166.
constexpr EventSequenceDef kEvent152 = SEQ(kTracks, kCues, 0, 1, 0, 153, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent153 = SEQ(kTracks, kCues, 0, 1, 0, 166, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle with id 0, then 155 and 156; the last sets toMap.
constexpr EventSequenceDef kEvent154 = SEQ(kTracks, kCues, 0, 1, 0, 0, 155, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent155 = SEQ(kTracks, kCues, 0, 0, 0, 0, 156, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent156 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent157 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent158 = SEQ(kTracks, kCues, 0, 1, 0, 176, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent159 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent160 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent161 = SEQ(kTracks, kCues, 0, 1, 0, 171, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent162 = SEQ(kTracks, kCues, 0, 0, 0, 0, 163, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent163 = SEQ(kTracks, kCues, 0, 0, 0, 0, 164, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent164 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle with id 0, then 166, 167 and 168; the last sets toMap.
constexpr EventSequenceDef kEvent165 = SEQ(kTracks, kCues, 0, 1, 0, 0, 166, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent166 = SEQ(kTracks, kCues, 0, 0, 0, 0, 167, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent167 = SEQ(kTracks, kCues, 0, 0, 0, 0, 168, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent168 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent169 = SEQ(kTracks, kCues, 0, 1, 0, 167, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle with id 0 at the head of a five-event chain, 170 to 174, that ends by setting toMap.
constexpr EventSequenceDef kEvent170 = SEQ(kTracks, kCues, 0, 1, 0, 0, 171, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent171 = SEQ(kTracks, kCues, 0, 0, 0, 0, 172, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent172 = SEQ(kTracks, kCues, 0, 0, 0, 0, 173, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent173 = SEQ(kTracks, kCues, 0, 0, 0, 0, 174, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent174 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent175 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
// Two rows with battleId 0 in succession, 176 and 177, before event 178 starts battle 154 and ends
// the chain. Event 55 starts battle 154 too.
constexpr EventSequenceDef kEvent176 = SEQ(kTracks, kCues, 0, 1, 0, 0, 177, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent177 = SEQ(kTracks, kCues, 0, 1, 0, 0, 178, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent178 = SEQ(kTracks, kCues, 0, 1, 0, 154, 0xFFFF, 0xFFFF, 0, 255, 255);
// Here the battle with id 0 sits in the middle: 179 leads to 180, which sets startsBattle and
// leads to 181, which sets toMapFld.
constexpr EventSequenceDef kEvent179 = SEQ(kTracks, kCues, 0, 0, 0, 0, 180, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent180 = SEQ(kTracks, kCues, 0, 1, 0, 0, 181, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent181 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent182 = SEQ(kTracks, kCues, 0, 1, 0, 0, 183, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent183 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent184 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 255, 255);
constexpr EventSequenceDef kEvent185 = SEQ(kTracks, kCues, 0, 1, 0, 172, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent186 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent187 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent188 = SEQ(kTracks, kCues, 0, 0, 0, 0, 189, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent189 = SEQ(kTracks, kCues, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent190 = SEQ(kTracks, kCues, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent191 = SEQ(kTracks, kCues, 0, 1, 0, 177, 0xFFFF, 0xFFFF, 0, 255, 255);
// Battle with id 0, then event 193, which ends with exit code 13, the highest in the table.
constexpr EventSequenceDef kEvent192 = SEQ(kTracks, kCues, 0, 1, 0, 0, 193, 0xFFFF, 0, 255, 255);
constexpr EventSequenceDef kEvent193 = SEQ(kTracks, kCues, 0, 0, 0, 0, 0xFFFF, 13, 0, 255, 255);
// The one row with a null cue list instead of kCues, so code that walks the cues has to check the
// pointer first. It also sets no route at all: no next event, map, battle, exit code, story
// advance, world or level. Its track, camera, script and end frame are the shared ones.
constexpr EventSequenceDef kEvent194 = SEQ(kTracks, nullptr, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 255, 255);

}  // namespace

// Indexed by event id, so a pointer's position must equal the number in its name; the next fields
// in the rows rely on this. There are 24 lines of eight and one of three, 24 * 8 + 3 = 195
// entries. If EVENT_COUNT were raised without new entries, the extra slots would be null pointers;
// an entry too many would not compile. Inserting in the middle would shift every later id.
const EventSequenceDef* const gEventSequenceDefs[EVENT_COUNT] = {
    &kEvent0, &kEvent1, &kEvent2, &kEvent3, &kEvent4, &kEvent5, &kEvent6, &kEvent7,
    &kEvent8, &kEvent9, &kEvent10, &kEvent11, &kEvent12, &kEvent13, &kEvent14, &kEvent15,
    &kEvent16, &kEvent17, &kEvent18, &kEvent19, &kEvent20, &kEvent21, &kEvent22, &kEvent23,
    &kEvent24, &kEvent25, &kEvent26, &kEvent27, &kEvent28, &kEvent29, &kEvent30, &kEvent31,
    &kEvent32, &kEvent33, &kEvent34, &kEvent35, &kEvent36, &kEvent37, &kEvent38, &kEvent39,
    &kEvent40, &kEvent41, &kEvent42, &kEvent43, &kEvent44, &kEvent45, &kEvent46, &kEvent47,
    &kEvent48, &kEvent49, &kEvent50, &kEvent51, &kEvent52, &kEvent53, &kEvent54, &kEvent55,
    &kEvent56, &kEvent57, &kEvent58, &kEvent59, &kEvent60, &kEvent61, &kEvent62, &kEvent63,
    &kEvent64, &kEvent65, &kEvent66, &kEvent67, &kEvent68, &kEvent69, &kEvent70, &kEvent71,
    &kEvent72, &kEvent73, &kEvent74, &kEvent75, &kEvent76, &kEvent77, &kEvent78, &kEvent79,
    &kEvent80, &kEvent81, &kEvent82, &kEvent83, &kEvent84, &kEvent85, &kEvent86, &kEvent87,
    &kEvent88, &kEvent89, &kEvent90, &kEvent91, &kEvent92, &kEvent93, &kEvent94, &kEvent95,
    &kEvent96, &kEvent97, &kEvent98, &kEvent99, &kEvent100, &kEvent101, &kEvent102, &kEvent103,
    &kEvent104, &kEvent105, &kEvent106, &kEvent107, &kEvent108, &kEvent109, &kEvent110, &kEvent111,
    &kEvent112, &kEvent113, &kEvent114, &kEvent115, &kEvent116, &kEvent117, &kEvent118, &kEvent119,
    &kEvent120, &kEvent121, &kEvent122, &kEvent123, &kEvent124, &kEvent125, &kEvent126, &kEvent127,
    &kEvent128, &kEvent129, &kEvent130, &kEvent131, &kEvent132, &kEvent133, &kEvent134, &kEvent135,
    &kEvent136, &kEvent137, &kEvent138, &kEvent139, &kEvent140, &kEvent141, &kEvent142, &kEvent143,
    &kEvent144, &kEvent145, &kEvent146, &kEvent147, &kEvent148, &kEvent149, &kEvent150, &kEvent151,
    &kEvent152, &kEvent153, &kEvent154, &kEvent155, &kEvent156, &kEvent157, &kEvent158, &kEvent159,
    &kEvent160, &kEvent161, &kEvent162, &kEvent163, &kEvent164, &kEvent165, &kEvent166, &kEvent167,
    &kEvent168, &kEvent169, &kEvent170, &kEvent171, &kEvent172, &kEvent173, &kEvent174, &kEvent175,
    &kEvent176, &kEvent177, &kEvent178, &kEvent179, &kEvent180, &kEvent181, &kEvent182, &kEvent183,
    &kEvent184, &kEvent185, &kEvent186, &kEvent187, &kEvent188, &kEvent189, &kEvent190, &kEvent191,
    &kEvent192, &kEvent193, &kEvent194,
};
