// Pointers read from cartridge tables: only the cartridge and the handheld
// areas records live in are accepted, never the program's own memory.
#include "anim.h"
#include "display_fixture.h"
#include "sprite.h"

namespace {

// Records of the program itself, well formed, where a crafted table word
// could point: an animation of one frame and a sprite frame of one piece.
const u16 kProgramAnim[8] = {4, 8, 1, 0, 0, 0, 0, 0};
const u16 kProgramFrame[4] = {1, 0, 0, 0};

TEST_F(DisplayTest, AnimationTableWordsOutsideHandheldMemoryAreRefused) {
    CartBuilder cart;
    const u32 frame = cart.Halfwords({0, 0});
    const u32 header = cart.Halfwords({4, 8, 1, 0, 0, 0, 0, 0});  // one frame after the header
    const u32 gfx = cart.Words({frame});
    const u32 anims = cart.Words({header, GbaAddr(kProgramAnim), IO_START, header + 1});
    cart.Load();
    struct Case {
        const char* name;
        u16 id;
        u16 frames;
    } cases[] = {
        {"a header in the cartridge", 0, 1},
        {"a header in the program", 1, 0},
        {"a header in the I/O registers", 2, 0},
        {"a misaligned header", 3, 0},
    };
    for (const Case& c : cases) {
        AnimState anim{};
        AnimInit(&anim, At<const AnimTableEntry>(anims), At<const AnimGfxEntry>(gfx));
        AnimStart(&anim, c.id, 0);
        EXPECT_EQ(anim.frameCount, c.frames) << c.name;
    }
}

TEST_F(DisplayTest, SpriteFramesOutsideHandheldMemoryAreRefused) {
    CartBuilder cart;
    const u32 good = cart.Halfwords({1, 0, 0, 0});  // one 8x8 piece
    cart.Load();
    struct Case {
        const char* name;
        u32 address;
        u32 pieces;
    } cases[] = {
        {"a frame in the cartridge", good, 1},
        {"the last byte of the cartridge", 0x09FFFFFF, 0},
        {"a misaligned frame", good + 1, 0},
        {"a frame in the program", GbaAddr(kProgramFrame), 0},
        {"a frame in the I/O registers", IO_START, 0},
        {"a frame past the save memory", SRAM_START + SRAM_SIZE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpritePieceCount(GbaPtrFrom<const u16>(c.address)), c.pieces) << c.name;
        EXPECT_EQ(GetSpriteTileBytes(GbaPtrFrom<const u16>(c.address)), 32 * c.pieces) << c.name;
    }
}

}  // namespace
