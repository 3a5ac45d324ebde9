/*
 * Writes the boss's records into fixed scratch rows of the cartridge and points the asset tables
 * at them. PutBosPcArt first builds each animation in memory as a list of Step values, through
 * Frame, Boxed and Pushed; PutSteps then lays the lists out one after another while the table rows
 * take their addresses. Sprite commands, the shared picture, pieces and palettes follow, and
 * PutAnims writes the platform and splash records last. Timing, events and positions vary as the
 * game needs them, while the art stays flat colour.
 */
#include "bos_pc_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "bos/bos_pc.h"

namespace {

constexpr uint32_t kSteps = 0x09919000;     // the step lists, one after another
constexpr uint32_t kPicture = 0x09920000;   // one picture's tiles (0xCA0) and map (0x800)
constexpr uint32_t kPieces = 0x09922000;    // layered pieces and sprite frames
constexpr uint32_t kFltAnims = 0x09924000;  // platform and splash animation records
constexpr uint32_t kPictureTiles = 0xCA0;

// One 36-byte step record in host form; PutSteps gives each field its offset. A step left at the
// defaults is a plain frame with no event, no body shift and no box.
struct Step {
    uint16_t duration;
    uint16_t event = PC_ANIM_EVENT_NONE;
    int16_t gfxSet = 0, cmdList = 0;
    int16_t body2[3] = {0, 0, 0};
    bool box = false;
    uint16_t anchor = 0;
    int16_t hit[3] = {0, 0, 0}, half[3] = {0, 0, 0};
    uint16_t op = PC_ANIM_OP_FRAME;
};

// PutSteps adds no closing step itself, so each list has to bring this one or the one from Loop.
Step End() {
    Step s{0};
    s.op = PC_ANIM_OP_END;
    return s;
}
Step Loop() {
    Step s{0};
    s.op = PC_ANIM_OP_LOOP;
    return s;
}
// Picture and command list get the same number here; a step that needs another list overwrites
// cmdList afterwards, as the idle and event-pose steps do.
Step Frame(uint16_t duration, int16_t gfx = 0, uint16_t event = PC_ANIM_EVENT_NONE) {
    Step s{duration, event};
    s.gfxSet = gfx;
    s.cmdList = gfx;
    return s;
}
// x and y share one half extent, z is fixed at 24 and the box is shifted in x alone: an offset of
// 6 and a half of 32 give (6, 0, 0) and (32, 32, 24).
Step Boxed(Step s, uint16_t anchor, int16_t ox, int16_t half) {
    s.box = true;
    s.anchor = anchor;
    s.hit[0] = ox;
    s.half[0] = s.half[1] = half;
    s.half[2] = 24;
    return s;
}
Step Pushed(Step s, int16_t x, int16_t z) {
    s.body2[0] = x;
    s.body2[2] = z;
    return s;
}

// Bytes 2-3, 10-11 and 26-27 of a record are not written. Signed values go through uint16_t, so
// -102 is stored as 0xFF9A. Returns the address after the last step, where the next list starts.
uint32_t PutSteps(SyntheticCart& cart, uint32_t at, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        cart.Put16(at, s.op);
        for (int i = 0; i < 3; i++) cart.Put16(at + 4 + 2 * i, uint16_t(s.body2[i]));
        cart.Put16(at + 12, s.anchor);
        for (int i = 0; i < 3; i++) cart.Put16(at + 14 + 2 * i, uint16_t(s.hit[i]));
        for (int i = 0; i < 3; i++) cart.Put16(at + 20 + 2 * i, uint16_t(s.box ? s.half[i] : 0));
        cart.Put16(at + 28, s.event);
        cart.Put16(at + 30, uint16_t(s.gfxSet));
        cart.Put16(at + 32, uint16_t(s.cmdList));
        cart.Put16(at + 34, s.duration);
        at += 36;
    }
    return at;
}

// Only the hold on picture 7 differs between the three reactions: the lead-in takes 42 and the way
// out on picture 6 takes 62, so a hold of 240 makes 344 in all.
std::vector<Step> Reaction(uint16_t hold) {
    std::vector<Step> v;
    for (int16_t i = 0; i < 7; i++) v.push_back(Frame(6, i));
    v.push_back(Frame(hold, 7));
    for (uint16_t d : {10, 10, 10, 8, 8, 8, 8}) v.push_back(Frame(d, 6));
    v.push_back(End());
    return v;
}

std::vector<Step> Slam() {
    std::vector<Step> v;
    for (uint16_t d : {8, 48, 6, 5, 4}) v.push_back(Frame(d, 8));
    // The impact event has a step of duration 1 to itself, and the longer step after it repeats
    // the box without the event. The wind-up adds up to 71, and the box then lasts 33.
    v.push_back(Boxed(Frame(1, 9, PC_ANIM_EVENT_IMPACT_SMALL), 1, 6, 32));
    v.push_back(Boxed(Frame(32, 9), 1, 6, 32));
    v.push_back(Frame(6, 8));
    v.push_back(End());
    return v;
}

// One 16x16 piece at (-8, -8) in tile 0.
void PutPiece(SyntheticCart& cart, uint32_t at) { cart.PutSpriteFrame(at, {{-8, -8, 0, 1, 0}}); }

void PutColours(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, colour);
}
// 0x11 is two 4-bit pixels of colour 1, so the colour seen is entry 1 of whichever bank draws the
// tile.
void PutSolidTiles(SyntheticCart& cart, uint32_t at, uint32_t count) {
    for (uint32_t i = 0; i < 32 * count; i++) cart.Put8(at + i, 0x11);
}

// Animation records at `at`: one per list of (gfx index) with `duration`
// frames each; the table at `table`.
uint32_t PutAnims(SyntheticCart& cart, uint32_t at, uint32_t table, const std::vector<std::vector<uint16_t>>& anims,
                  uint16_t duration) {
    for (size_t a = 0; a < anims.size(); a++) {
        cart.Put32(table + 4 * uint32_t(a), at);
        cart.Put16(at, 0);
        cart.Put16(at + 2, 0);
        cart.Put16(at + 4, uint16_t(anims[a].size()));
        for (size_t f = 0; f < anims[a].size(); f++) {
            cart.Put16(at + 6 + 4 * uint32_t(f), anims[a][f]);
            cart.Put16(at + 8 + 4 * uint32_t(f), duration);
        }
        // The record itself takes 6 + 4n bytes; the 2 bytes more keep the next one on a word
        // boundary. Three frames use 18 bytes and the next record starts at 20.
        at += 8 + 4 * uint32_t(anims[a].size());
    }
    return at;
}

}  // namespace

void PutBosPcArt(SyntheticCart& cart) {
    // Step lists, with the durations and events of each animation.
    std::vector<std::vector<Step>> anims(BOS_PC_ANIM_COUNT);
    for (int16_t i = 0; i < 15; i++) {
        Step s = Frame(8, 0);
        s.cmdList = int16_t(15 + i);
        anims[BOS_PC_ANIM_IDLE].push_back(s);
    }
    anims[BOS_PC_ANIM_IDLE].push_back(Loop());
    anims[BOS_PC_ANIM_REACTION_SHORT] = Reaction(240);
    anims[BOS_PC_ANIM_REACTION_MID] = Reaction(360);
    anims[BOS_PC_ANIM_REACTION_LONG] = Reaction(480);
    anims[BOS_PC_ANIM_UNUSED_SLAM] = anims[BOS_PC_ANIM_SLAM_BACK] = anims[BOS_PC_ANIM_SLAM_MID] =
        anims[BOS_PC_ANIM_SLAM_FRONT] = Slam();
    // References like this one stay valid because `anims` gets its full size at the start and is
    // not resized; only the inner lists grow.
    std::vector<Step>& g = anims[BOS_PC_ANIM_GIMMICK_SLAM];
    for (uint16_t d : {10, 10, 30, 8, 6}) g.push_back(Frame(d, 10));
    g.push_back(Boxed(Frame(1, 11, PC_ANIM_EVENT_IMPACT_BIG), 0, 0, 24));
    g.push_back(Boxed(Frame(16, 11), 0, 0, 24));
    g.push_back(Boxed(Frame(1, 11, PC_ANIM_EVENT_SHRINK_FLOATS), 0, 0, 24));
    g.push_back(Boxed(Frame(24, 11), 0, 0, 24));
    g.push_back(Frame(6, 10));
    g.push_back(End());
    std::vector<Step>& b = anims[BOS_PC_ANIM_BEAM];
    b.push_back(Frame(20, 12));
    // Three rounds of pictures 13 to 16 take 168; with the 20 before and the 50 after, the beam
    // event falls 238 into the list.
    for (int round = 0; round < 3; round++)
        for (int16_t i = 0; i < 4; i++) b.push_back(Frame(14, int16_t(13 + i)));
    for (uint16_t d : {30, 10, 10}) b.push_back(Frame(d, 17));
    b.push_back(Frame(1, 18, PC_ANIM_EVENT_BEAM));
    b.push_back(Frame(45, 18));
    b.push_back(Frame(10, 17));
    b.push_back(End());
    std::vector<Step>& t = anims[BOS_PC_ANIM_TACKLE];
    t.push_back(Frame(10, 19));
    t.push_back(Frame(30, 19));
    t.push_back(Frame(1, 19, PC_ANIM_EVENT_TACKLE_SOUND));
    t.push_back(Frame(19, 19));
    // Body shifts in x and z for the six push steps. Steps 2 to 4 each carry the hit event, from
    // 80 into the list to 124; the two steps after the push lead back through -37 and 3, and the
    // last one has no shift.
    const int16_t push[6][2] = {{-102, -25}, {-128, -28}, {-128, -28}, {-120, -28}, {-116, -32}, {-108, -32}};
    const uint16_t pushFor[6] = {10, 10, 10, 10, 24, 8};
    for (int i = 0; i < 6; i++)
        t.push_back(Pushed(Frame(pushFor[i], 21, i >= 2 && i <= 4 ? PC_ANIM_EVENT_TACKLE_HIT : PC_ANIM_EVENT_NONE),
                           push[i][0], push[i][1]));
    t.push_back(Pushed(Frame(8, 19), -37, -27));
    t.push_back(Pushed(Frame(8, 19), 3, -27));
    t.push_back(Frame(20, 19));
    t.push_back(End());
    for (uint16_t d : {12, 16, 40, 8, 8, 10, 16}) anims[BOS_PC_ANIM_DEFEAT].push_back(Frame(d, 22));
    anims[BOS_PC_ANIM_DEFEAT].push_back(End());
    Step pose = Frame(16, 20);
    pose.cmdList = 95;
    anims[BOS_PC_ANIM_EVENT_POSE] = {pose, End()};
    std::vector<Step>& e = anims[BOS_PC_ANIM_EVENT];
    for (uint16_t d : {8, 5, 4}) e.push_back(Frame(d, 0));
    for (int16_t i = 1; i <= 6; i++) e.push_back(Frame(3, i));
    e.push_back(Frame(96, 7));
    e.push_back(End());
    uint32_t at = kSteps;
    for (size_t i = 0; i < anims.size(); i++) {
        cart.Put32(AssetAddr(ASSET_BOS_PC_ANIMS) + 4 * uint32_t(i), at);
        at = PutSteps(cart, at, anims[i]);
    }

    // Two command lists: two standalone sprites, twelve pieces on the data's
    // five layers, the two body-marked commands, then the end. The attack
    // poses (lists 8-21) carry the body further forward.
    uint32_t c = 0;
    // Writes one 12-byte command at `c` and moves `c` on. It captures `c` by reference, so `c` has
    // to be set to a list's start before the first call.
    auto cmd = [&](uint8_t flags, uint8_t gfx, int16_t layer, int16_t x, int16_t y, int16_t height) {
        cart.Put8(c, flags);
        cart.Put8(c + 1, gfx);
        cart.Put16(c + 2, uint16_t(layer));
        cart.Put16(c + 4, uint16_t(x));
        cart.Put16(c + 6, uint16_t(y));
        cart.Put16(c + 8, uint16_t(height));
        cart.Put16(c + 10, 0);
        c += 12;
    };
    const int16_t layers[5] = {8, 12, 16, 22, 23};
    for (uint32_t list : {kBosPcCmdList, kBosPcAttackCmdList}) {
        const int16_t bodyX = int16_t(list == kBosPcCmdList ? kBosPcBodyCmdX : kBosPcAttackBodyCmdX);
        c = list;
        cmd(PC_SPRITE_CMD_STANDALONE, 0, 16, -48, -40, 0);
        cmd(PC_SPRITE_CMD_STANDALONE, 1, 16, -32, -40, 16);
        // A grid of four columns by three rows, 16 apart, with the layers dealt in turn: piece 5
        // goes to (-40, -32) on layer 8.
        for (int i = 0; i < 12; i++)
            cmd(0, uint8_t(i), layers[i % 5], int16_t(-56 + 16 * (i % 4)), int16_t(-48 + 16 * (i / 4)), 0);
        cmd(PC_SPRITE_CMD_BODY_A, 12, 12, bodyX, -30, 0);
        cmd(PC_SPRITE_CMD_BODY_B, 13, 12, bodyX, -30, 0);
        // The end mark is a single byte in the place of the next command's flags.
        cart.Put8(c, 0xFF);
    }
    for (uint32_t i = 0; i < BOS_PC_CMD_LIST_COUNT; i++)
        cart.Put32(AssetAddr(ASSET_BOS_PC_SPRITE_CMD_LISTS) + 4 * i,
                   i >= 8 && i <= 21 ? kBosPcAttackCmdList : kBosPcCmdList);

    // Pictures: all 43 share one: tile 1 solid, a 20 x 16-tile body on the map.
    PutSolidTiles(cart, kPicture + 32, 1);
    for (uint32_t row = 4; row < 20; row++)
        for (uint32_t col = 12; col < 32; col++) cart.Put16(kPicture + kPictureTiles + 2 * (32 * row + col), 1);
    for (uint32_t i = 0; i < BOS_PC_GFX_SET_COUNT; i++) {
        // A 16-byte row: tile address at 0, tile size at 4, map address at 8, map size at 12.
        const uint32_t set = AssetAddr(ASSET_BOS_PC_GFX_SETS) + 16 * i;
        cart.Put32(set, kPicture);
        cart.Put16(set + 4, uint16_t(kPictureTiles));
        cart.Put32(set + 8, kPicture + kPictureTiles);
        cart.Put16(set + 12, 0x800);
    }

    // Pieces: every layered and standalone entry the same 16x16 square.
    PutPiece(cart, kPieces);
    for (uint32_t i = 0; i < BOS_PC_LAYER_FRAME_COUNT; i++)
        cart.Put32(AssetAddr(ASSET_BOS_PC_LAYER_FRAMES) + 4 * i, kPieces);
    for (uint32_t i = 0; i < BOS_PC_STANDALONE_FRAME_COUNT; i++)
        cart.Put32(AssetAddr(ASSET_BOS_PC_STANDALONE_FRAMES) + 4 * i, kPieces);
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_LAYER_TILES), 8);
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_STANDALONE_TILES), 8);
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_STANDALONE_TILES) + 1024, 8);
    for (uint32_t bank = 0; bank < 3; bank++)
        PutColours(cart, AssetAddr(ASSET_BOS_PC_OBJ_PALETTE) + 32 * bank, kBosPcColour);

    // Colours: bank 0 the boss, bank 1 the arena; the cycle's three banks.
    PutColours(cart, AssetAddr(ASSET_BOS_PC_BG_PALETTES), kBosPcColour);
    PutColours(cart, AssetAddr(ASSET_BOS_PC_BG_PALETTES) + 32, kBosPcStageColour);
    // The banks differ by one step of red (16, 17, 18), enough to tell them apart.
    for (uint32_t bank = 0; bank < 3; bank++)
        PutColours(cart, AssetAddr(ASSET_BOS_PC_CYCLE_PALETTES) + 32 * bank, uint16_t(0x0010 + bank));

    // The arena: one solid tile past the boss's pictures, which share the
    // character block, in bank 1 over every block.
    constexpr uint32_t kStageTile = 400;
    // A picture's 0xCA0 bytes fill tiles 0 to 100, so tile 400 is out of their reach.
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_BG_TILES) + 32 * kStageTile, 1);
    for (AssetId map : {ASSET_BOS_PC_BG_LEFT_MAP, ASSET_BOS_PC_BG_RIGHT_MAP, ASSET_BOS_PC_BG_FILL_MAP})
        for (uint32_t i = 0; i < 1024; i++) cart.Put16(AssetAddr(map) + 2 * i, uint16_t(kStageTile | (1 << 12)));

    // The floor object, the platforms and the splash.
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_FLD_TILES), 4);
    PutColours(cart, AssetAddr(ASSET_BOS_PC_FLD_PALETTE), 0x03E0);
    cart.Put32(AssetAddr(ASSET_BOS_PC_FLD_FRAMES), kPieces);
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_FLT_TILES), 8);
    PutSolidTiles(cart, AssetAddr(ASSET_BOS_PC_ACD_TILES), 8);
    for (uint32_t i = 0; i < BOS_PC_FLT_FRAME_COUNT; i++)
        cart.Put32(AssetAddr(ASSET_BOS_PC_FLT_FRAMES) + 4 * i, kPieces);
    for (uint32_t i = 0; i < 4; i++) cart.Put32(AssetAddr(ASSET_BOS_PC_ACD_FRAMES) + 4 * i, kPieces);
    // Animation 10 + f goes under from frame f, so frame 7 uses row 17; frame 1 is the exception
    // and starts at 11. A row's position is its number, so an entry put in the middle would shift
    // the later ones.
    const std::vector<std::vector<uint16_t>> flt = {
        {0},                  // 0
        {1},                  // floating
        {6},                  // shrunk
        {4, 5, 0},            // sinking (end), under at last
        {5, 4, 3, 2, 1},      // rising
        {11, 6},              // shrinking
        {6, 11, 1},           // growing back
        {2, 3},               // sinking (start)
        {11, 1},              // landing
        {10, 9, 8, 7, 6},     // rising into the shrunk form
        {0},                  // 10
        {11, 2, 3, 4, 5, 0},  // 11-20: going under, each ending on frame 0
        {2, 3, 4, 5, 0},
        {3, 4, 5, 0},
        {4, 5, 0},
        {5, 0},
        {6, 7, 8, 9, 10, 0},
        {7, 8, 9, 10, 0},
        {8, 9, 10, 0},
        {9, 10, 0},
        {10, 0},
    };
    // The splash records start where the platforms' end: 21 records with 66 frames take 0x1B0
    // bytes.
    at = PutAnims(cart, kFltAnims, AssetAddr(ASSET_BOS_PC_FLT_ANIMS), flt, 4);
    PutAnims(cart, at, AssetAddr(ASSET_BOS_PC_ACD_ANIMS), {{0, 1, 2}, {3, 2, 1}}, 4);
}
