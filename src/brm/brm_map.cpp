// The picture-book world's map rules and camera. Positions are 8.8 on the map
// plane; the scroll is in whole pixels.
#include "brm/brm_map.h"

#include <initializer_list>

#include "bg.h"
#include "brm/brm_map_tables.h"
#include "btl/btl_space.h"
#include "engine_math.h"

// Answers where actors may stand on the map and decides which part of it is on screen. Tile
// lookups feed the walkable, exit and wall-slide tests, while the camera half turns a focus point
// and Bramble's place into a centre, eases the scroll towards it and hands that scroll to the
// layers. The screen box is measured from the same scroll, so movement limits depend on the
// camera. Eased motion needs UpdateBrmCameraCenter, then ScrollBrmCamera, then ScrollBrmLayers, as
// each reads what the one before it wrote. The deck geometry works in coordinates relative to the
// wagon's current place.
s32 gBrmCameraX;
s32 gBrmCameraY;
s32 gBrmCameraFocusX;
s32 gBrmCameraFocusY;
u16 gBrmScrollX;
u16 gBrmScrollY;
BrmPos* gBramblePos;

static u8 sBrmCameraFrozen;
static u8 sBrmCameraFollowBramble;
static s32 sBrmCameraMaxY;

#define PX(v) ((v) << 8)
#define BRM_TILE_MASK 0x3FF
#define BRM_EXIT_TILE_FIRST 955
#define BRM_UPPER_EXIT_LIMIT_Y PX(512)
#define BRM_CAMERA_PAIR_DX 0xEFFF
#define BRM_CAMERA_PAIR_DY 0x9FFF
#define BRM_SCROLL_STEP_MAX 768
#define BRM_SCROLL_DEAD_ZONE 50
#define BRM_SLIDE_SPEED_MAX 512
#define BRM_SLIDE_PROBE 4
#define BRM_BOX_LEFT (-18)
#define BRM_BOX_RIGHT 258
#define BRM_BOX_TOP 0
#define BRM_BOX_BOTTOM 208

static s32 Abs(s32 v) { return v < 0 ? -v : v; }
static s32 Sin(u32 a) { return gSineTable[a & 255]; }
static s32 Cos(u32 a) { return gSineTable[(a & 255) + 64]; }

// ---- Tiles ----

u16 GetBrmMapTile(s32 px, s32 py) {
    if (px < 0 || py < 0 || px >= BRM_MAP_WIDTH_PX || py >= BRM_MAP_HEIGHT_PX) return 0;
    // A block covers 256 by 256 pixels: px 600, py 300 picks column 2 of row 1, so block 18, then
    // column 11 of row 5 inside it.
    const u16* block = gBrmBg3MapBlocks[(py >> 8) * BRM_MAP_BLOCKS_W + (px >> 8)];
    if (block == nullptr) return 0;
    return block[((py >> 3) & 31) * 32 + ((px >> 3) & 31)];
}

static u32 TileUnder(s32 x, s32 y) { return GetBrmMapTile(x >> 8, y >> 8) & BRM_TILE_MASK; }

bool IsBrmTileWalkable(u32 tile) {
    tile &= BRM_TILE_MASK;
    return (tile >= 1 && tile <= 9) || (tile >= 32 && tile <= 41) || (tile >= 64 && tile <= 73) ||
           (tile >= 480 && tile <= 575);
}

bool IsBrmPosBlocked(const BrmPos* pos) { return !IsBrmTileWalkable(TileUnder(pos->x, pos->y)); }
// Exit tiles lie above the walkable ranges, so IsBrmPosBlocked is true on them as well.
bool IsBrmExitTile(const BrmPos* pos) { return TileUnder(pos->x, pos->y) >= BRM_EXIT_TILE_FIRST; }

u32 GetBrmExitAt(const BrmPos* pos) {
    if (!IsBrmExitTile(pos)) return BRM_EXIT_NONE;
    return pos->y < BRM_UPPER_EXIT_LIMIT_Y ? BRM_EXIT_UPPER : BRM_EXIT_LOWER;
}

bool IsBrambleAtLowerExit() { return gBramblePos != nullptr && GetBrmExitAt(gBramblePos) == BRM_EXIT_LOWER; }

// ---- Camera ----

void SetBrmCameraFocus(s32 x, s32 y) {
    gBrmCameraFocusX = x;
    gBrmCameraFocusY = y;
}

// The midpoint while the two are within a screen of each other, else the focus.
static void CentreOnFocusAndBramble() {
    gBrmCameraX = gBrmCameraFocusX;
    gBrmCameraY = gBrmCameraFocusY;
    if (gBramblePos == nullptr) return;
    s32 bx = gBramblePos->x, by = gBramblePos->y + gBramblePos->z;
    if (Abs(gBrmCameraFocusX - bx) <= BRM_CAMERA_PAIR_DX && Abs(gBrmCameraFocusY - by) <= BRM_CAMERA_PAIR_DY) {
        gBrmCameraX = (gBrmCameraFocusX + bx) / 2;
        gBrmCameraY = (gBrmCameraFocusY + by) / 2;
    }
}

static void MirrorScroll() { SetBrmFieldCamera(PX(s16(gBrmScrollX)), PX(s16(gBrmScrollY))); }

static void PlaceScrollAtCamera() {
    gBrmScrollX = u16((gBrmCameraX >> 8) - 120);
    gBrmScrollY = u16((gBrmCameraY >> 8) - 80);
    MirrorScroll();
}

// Jumps straight to the centre, with no easing and no map limits. The focus and gBramblePos must
// be set first, since both feed the centre, whose height also becomes the limit for MoveBrmCamera.
void CenterBrmCameraAtInit() {
    sBrmCameraFrozen = 0;
    sBrmCameraFollowBramble = 0;
    CentreOnFocusAndBramble();
    sBrmCameraMaxY = gBrmCameraY;
    PlaceScrollAtCamera();
}

void UpdateBrmCameraCenter() {
    // A freeze holds only the centre; ScrollBrmCamera goes on easing towards it.
    if (sBrmCameraFrozen) return;
    if (sBrmCameraFollowBramble && gBramblePos != nullptr)
        SetBrmCameraFocus(gBramblePos->x, gBramblePos->y + gBramblePos->z);
    CentreOnFocusAndBramble();
}

// One eighth of the gap, at most 3 px a frame, with a dead zone.
static u16 EaseScroll(u16 scroll, s32 target) {
    s32 step = (target - PX(s32(s16(scroll)))) >> 3;
    if (step < -BRM_SCROLL_STEP_MAX) step = -BRM_SCROLL_STEP_MAX;
    if (step > BRM_SCROLL_STEP_MAX) step = BRM_SCROLL_STEP_MAX;
    if (step >= -BRM_SCROLL_DEAD_ZONE && step <= BRM_SCROLL_DEAD_ZONE) return scroll;
    // The shift rounds down, so the two directions settle differently: a gap of +6 px gives step
    // 192 and no movement, while -6 px gives -192 and moves one pixel.
    return u16(s16(scroll) + (step >> 8));
}

void ScrollBrmCamera() {
    BtlMapUpdateShake();
    s32 tx = gBrmCameraX - PX(120);
    if (tx > PX(BRM_SCROLL_MAX_X_PX)) tx = PX(BRM_SCROLL_MAX_X_PX);
    s32 ty = gBrmCameraY - PX(80);
    if (ty < 0) ty = 0;
    if (ty > PX(BRM_SCROLL_MAX_Y_PX)) ty = PX(BRM_SCROLL_MAX_Y_PX);
    gBrmScrollX = EaseScroll(gBrmScrollX, tx);
    gBrmScrollY = EaseScroll(gBrmScrollY, ty);
    // The shake goes in after easing and stays in the stored scroll, so the next frame eases back
    // from the shaken place.
    gBrmScrollY = u16(s16(gBrmScrollY) + (BtlMapGetShake() >> 8));
}

void FreezeBrmCamera() { sBrmCameraFrozen = 1; }
void UnfreezeBrmCamera() { sBrmCameraFrozen = 0; }
void StartBrmCameraFollowBramble() { sBrmCameraFollowBramble = 1; }
void StopBrmCameraFollowBramble() { sBrmCameraFollowBramble = 0; }

void ScrollBrmLayers() {
    MirrorScroll();
    for (s32 bg : {3, 1, 2}) ScrollBgMapTo(bg, s16(gBrmScrollX), s16(gBrmScrollY));
}

void MoveBrmCamera(s32 dx, s32 dy) {
    gBrmCameraX += dx;
    gBrmCameraY += dy;
    if (gBrmCameraY > sBrmCameraMaxY) gBrmCameraY = sBrmCameraMaxY;
    PlaceScrollAtCamera();
    ScrollBrmLayers();
}

// ---- Movement rules ----

static bool WalkableAt(s32 x, s32 y) { return IsBrmTileWalkable(TileUnder(x, y)); }

// Looks at the place the actor has just moved to. On false the outputs are left unwritten, so read
// them only after true.
bool GetBrmWallSlide(const BrmActor* actor, s32 x, s32 y, s32* ox, s32* oy) {
    if (WalkableAt(actor->pos.x, actor->pos.y)) return false;
    s32 speed = actor->speed > BRM_SLIDE_SPEED_MAX ? BRM_SLIDE_SPEED_MAX : actor->speed;
    *ox = 0;
    *oy = 0;
    // Tries a quarter turn to either side of the heading, probing 4 pixels from the old place; the
    // first open side wins, so +64 is preferred. A speed of 768 is cut to 512, so a slide straight
    // right gives ox 512 and oy 0. With both sides blocked the offset stays zero and the actor
    // ends up on its old place.
    for (u32 a : {u32(actor->angle + 64), u32(actor->angle - 64)}) {
        if (WalkableAt(x + BRM_SLIDE_PROBE * Sin(a), y - BRM_SLIDE_PROBE * Cos(a))) {
            *ox = speed * Sin(a) / 256;
            *oy = -speed * Cos(a) / 256;
            break;
        }
    }
    return true;
}

static s32 ScreenX(s32 x) { return (x >> 8) - s16(gBrmScrollX); }
static s32 ScreenY(s32 y) { return (y >> 8) - s16(gBrmScrollY); }

static bool InScreenBox(s32 x, s32 y) {
    s32 sx = ScreenX(x), sy = ScreenY(y);
    return sx >= BRM_BOX_LEFT && sx <= BRM_BOX_RIGHT && sy >= BRM_BOX_TOP && sy <= BRM_BOX_BOTTOM;
}

// The push is in whole pixels, as 8.8: s -20 against lo -18 gives +512, s 260 against hi 258 gives
// -512.
static s32 BoxPush(s32 s, s32 lo, s32 hi) { return s < lo ? PX(lo - s) : s > hi ? -PX(s - hi) : 0; }

// Expects the move to be in actor->pos already. The wall slide comes first, so that the place it
// yields is held to the screen box too.
void ConstrainBrmActorMove(BrmActor* actor, s32 x, s32 y) {
    s32 ox, oy;
    if (GetBrmWallSlide(actor, x, y, &ox, &oy)) {
        actor->pos.x = x + ox;
        actor->pos.y = y + oy;
    }
    // An actor already outside the box stays put until the camera brings it back.
    if (!InScreenBox(x, y)) {
        actor->pos.x = x;
        actor->pos.y = y;
        return;
    }
    actor->pos.x += BoxPush(ScreenX(actor->pos.x), BRM_BOX_LEFT, BRM_BOX_RIGHT);
    actor->pos.y += BoxPush(ScreenY(actor->pos.y), BRM_BOX_TOP, BRM_BOX_BOTTOM);
}

// The returned amounts are the push back onto the screen: positive right or down.
bool GetBrmScreenOverflow(s32 x, s32 y, s32 h, s32 vy, s32 w, s32 vx, s32* ox, s32* oy) {
    *ox = 0;
    *oy = 0;
    // A side counts as crossed only when the whole extent is past it. With x at -20 px and vx 8 px
    // the far edge is at -12 px, so ox is +12 px; with x at 260 px and w 10 px, ox is -10 px.
    if (x + vx < 0)
        *ox = -(x + vx);
    else if (x - w > PX(240))
        *ox = PX(240) - (x - w);
    if (y + vy < 0)
        *oy = -(y + vy);
    else if (y - h > PX(160))
        *oy = PX(160) - (y - h);
    return *ox != 0 || *oy != 0;
}

// ---- Wagon deck ----

static void WagonRelative(s32 x, s32 y, s32* X, s32* Y) {
    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    *X = x - wx;
    *Y = y - wy;
}

static s32 DeckLowerExtra() { return IsBrmEventDone(BRM_EVENT_WAGON) ? 0 : 1024; }

// The deck is a slanted box: Y + X bounds its upper-left and lower-right sides, Y - X / 2 the
// other two. Until the wagon event is done the lower limits reach 1024 (4 px) further, so X 0, Y
// 6000 is inside before the event and outside after it.
bool IsInBrmWagonArea(const BrmPos* pos) {
    s32 X, Y;
    WagonRelative(pos->x, pos->y, &X, &Y);
    s32 e = DeckLowerExtra();
    return Y + X >= -6656 && Y - X / 2 >= -4480 && Y - X / 2 <= 5504 + e && Y + X <= 14336 + e;
}

// The lower-right limit is tighter here and gets no extra, so before the event only the lower-left
// side widens.
bool IsInBrmWagonAreaForBramble(const BrmPos* pos) {
    s32 X, Y;
    WagonRelative(pos->x, pos->y, &X, &Y);
    s32 e = DeckLowerExtra();
    return Y + X >= -6656 && Y + X <= 12544 && Y - X / 2 >= -4480 && Y - X / 2 <= 5504 + e;
}

// Takes and returns wagon-relative values, dropping the point at a right angle onto Y = -2X -
// 8960; (0, 0) becomes (-3584, -1792). X is kept in a local because it needs both inputs before
// either is overwritten.
void ProjectToBrmWagonEdgeUL(s32* x, s32* y) {
    s32 X = (*x - 2 * *y - 17920) / 5;
    *x = X;
    *y = -2 * X - 8960;
}

void ProjectToBrmWagonEdgeLR(s32* x, s32* y) {
    s32 X = (*x - 2 * *y + 20480) / 5;
    *x = X;
    *y = 10240 - 2 * X;
}

void ProjectToBrmWagonEdgeUR(s32* x, s32* y) {
    s32 a = 4 * *x + 2 * *y + 3840;
    *x = a / 5;
    *y = a / 10 - 2048;
}

void ProjectToBrmWagonEdgeLL(s32* x, s32* y) {
    s32 a = 4 * *x + 2 * *y - 1280;
    *x = a / 5;
    *y = a / 10 + 768;
}

#define WAGON_TOP_X (-2816)
#define WAGON_TOP_Y (-3456)
#define WAGON_LEFT_X (-3840)
#define WAGON_LEFT_Y (-1152)
#define WAGON_BOTTOM_X 3840
#define WAGON_BOTTOM_Y 2688
#define WAGON_RIGHT_X 4864
#define WAGON_RIGHT_Y 384

void GetBrmWagonOutlineTarget(s32 X, s32 Y, s32* tx, s32* ty) {
    if (Y < -3328 && X < -2816) {
        // u is five times the X that the upper-left projection would give, so the tests pick a
        // corner by where the projection falls. (-3000, -4000) gives -12920 and the top corner;
        // (-6000, -3400) gives -17120 and the left corner.
        s32 u = X - 2 * Y - 17920;
        if (u >= -14079)
            *tx = WAGON_TOP_X, *ty = WAGON_TOP_Y;
        else if (u > -14085)
            *tx = u / 5, *ty = -3328;
        else
            *tx = WAGON_LEFT_X, *ty = WAGON_LEFT_Y;
        return;
    }
    *tx = X;
    *ty = Y;
    if (Y <= 1536 || X <= 3840) {
        s32 a;
        // The line Y = X / 2 splits the deck between its upper-right and lower-left edges. a is
        // five times the projected X; when it runs past the end of the edge, the projected point
        // is projected again onto the adjoining side. (8000, 0) gives a = 35840, so it goes to
        // (7168, 1536) and then to (4915, 410).
        if (Y - X / 2 <= 0) {
            a = 4 * X + 2 * Y + 3840;
            ProjectToBrmWagonEdgeUR(tx, ty);
            if (a < -14084)
                ProjectToBrmWagonEdgeUL(tx, ty);
            else if (a >= 30725)
                ProjectToBrmWagonEdgeLR(tx, ty);
        } else {
            a = 4 * X + 2 * Y - 1280;
            ProjectToBrmWagonEdgeLL(tx, ty);
            if (a <= -29445)
                ProjectToBrmWagonEdgeUL(tx, ty);
            else if (a >= 19205)
                ProjectToBrmWagonEdgeLR(tx, ty);
        }
        return;
    }
    // Beyond the lower-right side: (6000, 2000) gives u = 22480 and the right corner, while (5000,
    // 3000) gives 19480 and stays on the edge at (3896, 2448).
    s32 u = X - 2 * Y + 20480;
    ProjectToBrmWagonEdgeLR(tx, ty);
    if (u >= 21765)
        *tx = WAGON_RIGHT_X, *ty = WAGON_RIGHT_Y;
    else if (*ty < 0 || *ty > 2560)
        *tx = WAGON_BOTTOM_X, *ty = WAGON_BOTTOM_Y;
}

// Does not test whether the point is already inside: one at the wagon's own place is also drawn to
// the outline, towards (768, -1664).
void ClampToBrmWagonArea(s32* x, s32* y, s32 steps) {
    s32 wx, wy, X, Y, tx, ty;
    GetBrmWagonPos(&wx, &wy);
    WagonRelative(*x, *y, &X, &Y);
    GetBrmWagonOutlineTarget(X, Y, &tx, &ty);
    ApproachValue(x, wx + tx, steps);
    ApproachValue(y, wy + ty, steps);
}

void SnapToBrmWagonLine(s32* x, s32* y, s32 steps) {
    s32 wx, wy, X, Y;
    GetBrmWagonPos(&wx, &wy);
    WagonRelative(*x, *y, &X, &Y);
    if (X < -1536) X = -1536;
    if (X > 2560) X = 2560;
    ApproachValue(x, wx + X, steps);
    ApproachValue(y, wy + X / 2 - 768, steps);
}

// Returns 0 when the point is too far from the wagon. The two end zones are tested before the
// centre line, which would otherwise claim their points for a long side.
u8 GetBrmWagonSide(s32 x, s32 y) {
    s32 X, Y;
    WagonRelative(x, y, &X, &Y);
    if (X >= 17153 || X <= -15617 || Y >= 14337 || Y <= -7937) return 0;
    if (X < -4352 && Y < 768) return 83;
    if (X > 5888 && Y > 1280) return 211;
    return Y - s16(X) / 2 <= 0 ? 173 : 45;
}

// Uses the same zones as GetBrmWagonOutlineTarget, so the side agrees with the branch taken there,
// and it has no distance limit.
u8 GetBrmWagonNearestSide(s32 x, s32 y) {
    s32 X, Y;
    WagonRelative(x, y, &X, &Y);
    if (X < -2816 && Y < -3328) return 83;
    if (X > 3840 && Y > 1536) return 211;
    return Y - X / 2 <= 0 ? 173 : 45;
}
