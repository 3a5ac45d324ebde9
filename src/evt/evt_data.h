#pragma once
// Story events: constant timelines keyed to one frame clock. A sequence
// record (program data) holds the character tracks, the camera track, the
// message script, the sound cues, the background effects and the routing; the
// background and map-object records lie in the cartridge. Positions are 24.8
// fixed point, angles 8-bit, and every list ends at an entry with its END bit.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "records/event_state.h"
#include "taskpool.h"

#define EVENT_COUNT 195
#define EVENT_ID_NONE 0xFFFF
#define EVENT_CHARA_OBJ_COUNT 94  // event-object charas 0-93
#define EVENT_CHARA_NONE 255
#define EVT_OBJ_ANIM_COUNT 931
#define EVT_ANIM_DEF_COUNT 500
#define EVENT_BG_EFFECT_COUNT 8
#define EVENT_MAP_OBJECT_SPRITES 10
#define EVENT_MAP_ANIM_NONE 5

// The view origin is the top-left of the picture: centre minus half a screen.
#define EVENT_HALF_SCREEN_X (120 << 8)
#define EVENT_HALF_SCREEN_Y (80 << 8)

enum EventExitCode : u16 {
    EVENT_EXIT_WORLD_SELECT = 1,
    EVENT_EXIT_BATTLE_TUTORIAL_0 = 2,
    EVENT_EXIT_MAP_1F = 3,
    EVENT_EXIT_BATTLE_TUTORIAL_1 = 4,
    EVENT_EXIT_MAP_4F = 5,
    EVENT_EXIT_MAP_6F = 6,
    EVENT_EXIT_MOVIE_6F_GOAL = 10,
    EVENT_EXIT_MOVIE_12F_E2 = 11,
    EVENT_EXIT_MOVIE_ENDING = 12,
    EVENT_EXIT_MOVIE_DORRAN_ENDING = 13,
    EVENT_EXIT_NONE = 0xFFFF,
};

// Bits 0-3 of a keyframe's flags (plain constants: they combine with the flags).
typedef u32 EventCharaMotion;
constexpr u32 CHARA_MOTION_SET_POSITION = 2;
constexpr u32 CHARA_MOTION_MOVE_TO = 3;
constexpr u32 CHARA_MOTION_WALK = 4;
constexpr u32 CHARA_MOTION_STAND = 5;
constexpr u32 CHARA_MOTION_MASK = 0xF;

enum EventCharaKeyframeFlag : u32 {
    CHARA_KEYFRAME_FLAG_PRIORITY_1 = 0x10,
    CHARA_KEYFRAME_FLAG_FAST = 0x20,
    CHARA_KEYFRAME_FLAG_HFLIP = 0x40,
    CHARA_KEYFRAME_FLAG_BOB = 0x80,
    CHARA_KEYFRAME_FLAG_NO_SHADOW = 0x100,
    CHARA_KEYFRAME_FLAG_PLAYER_CONTROL = 0x200,
    CHARA_KEYFRAME_FLAG_PRIORITY_0 = 0x400,
    CHARA_KEYFRAME_FLAG_SILHOUETTE = 0x800,
    CHARA_KEYFRAME_FLAG_KEEP_ANIM = 0x1000,
    CHARA_KEYFRAME_FLAG_DEFER_SPAWN = 0x2000,
    CHARA_KEYFRAME_FLAG_SPAWN = 0x4000,
    CHARA_KEYFRAME_FLAG_END = 0x8000,
    CHARA_KEYFRAME_FLAG_DESPAWN = 0x10000,
    CHARA_KEYFRAME_FLAG_BOB_LARGE = 0x40000,
    CHARA_KEYFRAME_FLAG_BLINK = 0x80000,
    CHARA_KEYFRAME_FLAG_TRANSLUCENT = 0x100000,
};

typedef u32 EventCameraMode;
constexpr u32 CAMERA_MODE_FOLLOW = 0;
constexpr u32 CAMERA_MODE_APPROACH = 1;
constexpr u32 CAMERA_MODE_KEEP = 2;

enum EventCameraKeyframeFlag : u32 {
    CAMERA_KEYFRAME_FLAG_FLASH = 0x10,
    CAMERA_KEYFRAME_FLAG_FADE_OUT_WHITE = 0x20,
    CAMERA_KEYFRAME_FLAG_FADE_OUT_BLACK = 0x40,
    CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE = 0x80,
    CAMERA_KEYFRAME_FLAG_FADE_IN_BLACK = 0x100,
    CAMERA_KEYFRAME_FLAG_HALF_FLASH = 0x200,
    CAMERA_KEYFRAME_FLAG_SHAKE_MEDIUM = 0x400,
    CAMERA_KEYFRAME_FLAG_SHAKE_LARGE = 0x800,
    CAMERA_KEYFRAME_FLAG_SWAY = 0x1000,
    CAMERA_KEYFRAME_FLAG_SHAKE_SMALL = 0x2000,
    CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE_LINEAR = 0x4000,
    CAMERA_KEYFRAME_FLAG_END = 0x8000,
    CAMERA_KEYFRAME_FLAG_NO_FLASH_SOUND = 0x10000,
    CAMERA_KEYFRAME_FLAG_WAVE_START = 0x20000,
    CAMERA_KEYFRAME_FLAG_WAVE_STOP = 0x40000,
};

enum MessageScriptFlag : u16 {
    MSG_SCRIPT_FLAG_FOCUS_SPEAKER = 0x10,
    MSG_SCRIPT_FLAG_SILHOUETTE = 0x20,
    MSG_SCRIPT_FLAG_YES_NO = 0x40,
    MSG_SCRIPT_FLAG_NO_FADE = 0x80,
    MSG_SCRIPT_FLAG_END = 0x8000,
};

enum EvSoundFlag : u16 {
    EV_SOUND_FLAG_FADE_OUT = 1,
    EV_SOUND_FLAG_FADE_IN = 2,
    EV_SOUND_FLAG_STOP = 4,
    EV_SOUND_FLAG_END = 0x8000,
};

enum EventBgEffectFlag : u16 {
    EVENT_BG_EFFECT_FLAG_LOAD = 1,
    EVENT_BG_EFFECT_FLAG_CLEAR = 2,
    EVENT_BG_EFFECT_FLAG_FADE_OUT = 4,
    EVENT_BG_EFFECT_FLAG_FADE_IN = 8,
    EVENT_BG_EFFECT_FLAG_FULL_FADE = 16,
    EVENT_BG_EFFECT_FLAG_END = 0x8000,
};

enum EventBackgroundFlag : u8 {
    EVENT_BG_FLAG_BRAMBLE_MAP = 1,
    EVENT_BG_FLAG_ALPHA_BLEND = 2,
};

enum EventBgCompression : u8 {
    EVENT_BG_COMPRESSION_NONE = 0,
    EVENT_BG_COMPRESSION_TILES = 1,
    EVENT_BG_COMPRESSION_MAPS = 2,
    EVENT_BG_COMPRESSION_TILES_AND_MAPS = 3,
};

enum EventFlag : u32 {
    EVENT_FLAG_PAUSED = 1,
    EVENT_FLAG_STARTED = 2,
    EVENT_FLAG_PLAYER_CONTROL = 4,
};

struct EventCharaWork;
struct EvtObj;

// Program data: native pointers.
struct EventCharaKeyframe {
    u32 anim;   // gEvtObjAnims index; on boss tracks also the signals below
    u16 frame;  // the clock value at which the track moves on
    s32 x, y, z;
    u16 motionArg;
    u32 flags;                               // motion in bits 0-3, EventCharaKeyframeFlag
    TaskUpdateFunc update;                   // replaces the track's update, or null
    void (*callback)(EventCharaWork* work);  // once on entry, or null
};

struct EventCharaTrack {
    const EventCharaKeyframe* keyframes;
    u8 chara;
};

struct EventCameraKeyframe {
    s32 frame;  // only the low 16 bits count
    s32 x, y;
    s32 yOffset;
    u8 target;  // 255: the fixed point
    u32 flags;  // mode in bits 0-3, EventCameraKeyframeFlag
    u16 duration;
    void (*callback)(void* camera);
};

struct MessageScriptEntry {
    u32 portraitId;
    u32 expressionId;
    u32 positionIndex;
    u8 charDelay;
    u32 text;  // cartridge address of five per-language text addresses
    u16 flags;
    u16 frame;
};

struct EvSoundCue {
    u16 song;
    u16 frame;
    u16 flags;
    u16 reserved;
};

struct EventBgEffectEntry {
    u16 frame;
    u16 effect;
    s32 x, y;
    u16 flags;
};

struct EventSequenceDef {
    u8 charaCount;
    const EventCharaTrack* charaTracks;
    const EventCameraKeyframe* keyframes;
    const MessageScriptEntry* script;
    const EvSoundCue* soundCues;          // null: no cues
    const EventBgEffectEntry* bgEffects;  // null: no effects
    u16 endFrame;
    u8 toMap, startsBattle, toTitle, toCopyright, toMapFld;
    u16 battleId;
    u16 nextEvent;
    u16 startDelay;
    u8 reserved[2];
    u16 exitCode;
    u8 advancesStory;
    u8 world;
    u8 brambleLevel;
};

// Cartridge records, little-endian, 32-bit cartridge addresses.
struct EventBackgroundDef {
    GbaPtr<const void> tiles;
    GbaPtr<const void> tiles2;
    GbaPtr<const void> palette;
    GbaPtr<const u32> maps;   // BG3 block addresses
    GbaPtr<const u32> maps2;  // BG2
    GbaPtr<const u32> maps3;  // BG1
    u16 tilesSize;
    u16 tilesSize2;
    u16 paletteSize;
    u8 mapWidth, mapHeight;  // in 32x32-tile blocks
    s32 mapAnim;             // 0-4, 5 none
    u8 isAffine;
    u8 reserved[3];
    GbaPtr<const struct EventMapObjectDef> mapObjects;
    u8 groundType;
    u8 flags;  // EventBackgroundFlag
    u8 compression;
    u8 reserved2;
};
static_assert(sizeof(EventBackgroundDef) == 48);
static_assert(offsetof(EventBackgroundDef, tilesSize) == 24);
static_assert(offsetof(EventBackgroundDef, mapWidth) == 30);
static_assert(offsetof(EventBackgroundDef, mapAnim) == 32);
static_assert(offsetof(EventBackgroundDef, isAffine) == 36);
static_assert(offsetof(EventBackgroundDef, mapObjects) == 40);
static_assert(offsetof(EventBackgroundDef, groundType) == 44);
static_assert(offsetof(EventBackgroundDef, compression) == 46);

struct EventMapObjectRes {
    GbaPtr<const void> data;
    u16 size;
    u16 reserved;
};
static_assert(sizeof(EventMapObjectRes) == 8);

struct EventMapObjectPlacement {
    s32 x, y;  // whole map pixels
    u8 spriteIndex;
    u8 reserved[3];
};
static_assert(sizeof(EventMapObjectPlacement) == 12);
static_assert(offsetof(EventMapObjectPlacement, spriteIndex) == 8);

struct EventMapObjectDef {
    GbaPtr<const EventMapObjectRes> tileResources;
    GbaPtr<const EventMapObjectRes> paletteResources;
    GbaPtr<const u32> sprites;  // sprite-frame addresses by sprite index
    GbaPtr<const EventMapObjectPlacement> placements;
    u16 placementCount;
    u16 reserved;
};
static_assert(sizeof(EventMapObjectDef) == 20);
static_assert(offsetof(EventMapObjectDef, placementCount) == 16);

struct EventCharaParams {
    s16 spriteYOffset;
    s16 slowSpeed;
    s16 fastSpeed;
};

struct EvtObjRes {
    u16 tileCount;  // 32-byte tiles to reserve
    u32 palette;    // cartridge address of 16 colours
};
struct EvtObjResTable {
    EvtObjRes res;
};

struct EvtAnimDef {
    u32 gfxTable;  // cartridge addresses
    u32 anims;
    u32 tiles;
};

struct EvtObjAnim {
    const EvtAnimDef* animDef;
    u16 animId;
    u16 flags;  // AnimFlag
};

struct EventBgEffectFrame {
    u16 duration;
    u16 tilesOffset;
};

struct EventBgEffectDef {
    u32 maps;  // one 2048-byte screen (cartridge)
    u32 tiles;
    u32 palette;  // 32 bytes
    u16 tilesSize;
    u16 paletteSize;
    const EventBgEffectFrame* frames;  // null: a still picture
    u8 frameCount;
    s8 loopFrame;  // -1: stop after the last frame
};

// Argument encodings.
#define EVENT_MODE_ARG_DEBUG 0x8000  // started from the developer list
#define EVENT_MODE_ARG_ID_MASK 0x7FFF
static inline u32 MakeEvtArg(u16 eventId, u8 fromGame) { return u32(eventId & 0xFF) | u32(fromGame) << 8; }
static inline u32 MakeEventSeqArg(u16 eventId, u8 chara, u8 track) {
    return u32(eventId) | u32(chara) << 16 | u32(track) << 24;
}

// Tables (data/evt_*.cpp). The background table holds cartridge addresses, 0 for none.
extern const EventSequenceDef* const gEventSequenceDefs[EVENT_COUNT];
extern const u32 gEventBackgroundDefs[EVENT_COUNT];
extern const u32 gEventNames[EVENT_COUNT];
extern const EventCharaParams gEventCharaParams[EVENT_CHARA_OBJ_COUNT];
extern const EvtObjResTable gEvtObjResources[EVENT_CHARA_OBJ_COUNT];
extern const EvtObjAnim gEvtObjAnims[EVT_OBJ_ANIM_COUNT];
extern const EvtAnimDef sEvtAnimDefs[EVT_ANIM_DEF_COUNT];
extern const EventBgEffectDef* const gEventBgEffectDefs[EVENT_BG_EFFECT_COUNT];

// The tables the event player reads; tests point them at their own.
extern const EventSequenceDef* const* gEventSequenceTable;
extern const u32* gEventBackgroundTable;
// The background table's shape in the cartridge; GetEventBackground reads the
// cartridge's own table when it was found (and no other table was set).
extern const struct RomTableShape gEventBackgroundTableShape;

// Checked lookups: null (one log line) for an id out of range or a record
// outside the cartridge.
const EventSequenceDef* GetEventSequence(u32 eventId);
// The sequence event `eventId` plays (the cartridge's when its table was
// found, read when the event is asked for), or null outside the events.
const EventSequenceDef* EventSequenceAt(u32 eventId);
extern const struct RomTableShape gEventSequenceTableShape;
// Background effect `effect`'s record (the cartridge's when its table was
// found), or null for none.
const EventBgEffectDef* EventBgEffectDefOf(u32 effect);
extern const struct RomTableShape gEventBgEffectTableShape;
const EventBackgroundDef* GetEventBackground(u32 eventId);
const EvtObjAnim* GetEvtObjAnim(u32 anim);
// The row's animation id among the rows in use (the cartridge's or the data layer's).
u32 EvtObjAnimIndex(const EvtObjAnim* entry);
extern const struct RomTableShape gEvtObjAnimTableShape;
bool IsEventCharaObject(u32 chara);  // 0-93
bool IsEventCharaBoss(u32 chara);    // 95-101, 103, 104

// 1 when [addr, addr + size) lies in the cartridge (a null address is not).
bool IsEventRomRange(u32 addr, u32 size);
