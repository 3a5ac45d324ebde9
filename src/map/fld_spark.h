#pragma once
// Small presentation tasks of the field: the name banner, the hit spark at a
// struck object and the talk bubble over a character the player may talk to.
#include "anim.h"
#include "btl/btl_collider.h"  // FldObj
#include "gba/ptr.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

// Spark and bubble. `side`: the bubble's player-to-the-right (0 or 1).
struct MapSparkWork {
    GbaPtr<FldObj> obj;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u8 side;
};
typedef MapSparkWork MapTalkWork;

#define MAP_SPARK_MAX_RISE 32  // pixels above the feet at most

// Argument: the struck FldObj; ends when its animation has played once.
extern const TaskDesc gTaskDescMapSpark;
// Argument: the character's FldObj; lives as long as its pool.
extern const TaskDesc gTaskDescMapTalk;

// Screen points of the two (tests and the draw).
void MapSparkScreenPos(const FldObj* obj, s16* x, s16* y);
void MapTalkScreenPos(const FldObj* obj, u8 side, s16* x, s16* y);

// The name banner: a line of text centred on a strip low on the screen (BG0).
#define MAP_MSG_SLOTS 48
struct MapMsgWork {
    GbaPtr<ObjPalette> palette;  // the text palette
    TextSlot textSlots[MAP_MSG_SLOTS];
    u8 textSlotCount;
    s16 textX;
    u16 timer;
};
#define MAP_MSG2_FRAMES 120

// Argument: the text (game encoding). gTaskDescMapMsg stays until its pool
// ends; gTaskDescMapMsg2 ends by itself after 120 frames.
extern const TaskDesc gTaskDescMapMsg;
extern const TaskDesc gTaskDescMapMsg2;
