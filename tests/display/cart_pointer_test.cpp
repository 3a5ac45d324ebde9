// Pointers read from cartridge tables: the cartridge and the handheld areas
// records live in, or whole records of the program's own tables; never a
// record that runs past the end of one of the program's objects.
#include "anim.h"
#include "display_fixture.h"
#include "sprite.h"

namespace {

// Records of the program itself: an animation of one frame at the start and
// at the end (its frame would lie past the object), and the same for a
// sprite frame of one piece.
const u16 kProgramAnim[8] = {4, 8, 1, 0, 0, 0, 4, 8};
const u16 kProgramFrame[5] = {1, 0, 0, 0, 1};

TEST_F(DisplayTest, AnimationTableWordsOutsideGameDataAreRefused) {
    CartBuilder cart;
    const u32 frame = cart.Halfwords({0, 0});
    const u32 header = cart.Halfwords({4, 8, 1, 0, 0, 0, 0, 0});  // one frame after the header
    const u32 gfx = cart.Words({frame});
    const u32 anims = cart.Words({header, GbaAddr(kProgramAnim), GbaAddr(&kProgramAnim[6]), IO_START, header + 1});
    cart.Load();
    struct Case {
        const char* name;
        u16 id;
        u16 frames;
    } cases[] = {
        {"a header in the cartridge", 0, 1},
        {"a header of the program", 1, 1},
        {"a header running past the program's record", 2, 0},
        {"a header in the I/O registers", 3, 0},
        {"a misaligned header", 4, 0},
    };
    for (const Case& c : cases) {
        AnimState anim{};
        AnimInit(&anim, At<const AnimTableEntry>(anims), At<const AnimGfxEntry>(gfx));
        AnimStart(&anim, c.id, 0);
        EXPECT_EQ(anim.frameCount, c.frames) << c.name;
    }
}

TEST_F(DisplayTest, SpriteFramesOutsideGameDataAreRefused) {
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
        {"a frame of the program", GbaAddr(kProgramFrame), 1},
        {"a frame running past the program's record", GbaAddr(&kProgramFrame[4]), 0},
        {"a frame in the I/O registers", IO_START, 0},
        {"a frame past the save memory", SRAM_START + SRAM_SIZE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpritePieceCount(GbaPtrFrom<const u16>(c.address)), c.pieces) << c.name;
        EXPECT_EQ(GetSpriteTileBytes(GbaPtrFrom<const u16>(c.address)), 32 * c.pieces) << c.name;
    }
}

}  // namespace
