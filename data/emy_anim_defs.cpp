// Animation tables of the ordinary enemy kinds: per kind the common table
// (idle, hurt, move) and the kind's own animations.
//
// PLACEHOLDER DATA: the ROM addresses of the kinds' animation tables are not
// known here (the one known entry, kind 0's common idle, is
// (0x09F5A48C, 0x09F5A4B4, 0x08982BB4, 0)). Every entry points at one
// placeholder set of the asset table (ASSET_EMY_ANIM_*): the common entries
// play its animations 0-2 and own animation i plays its animation 3 + i, in
// the real tables' shape; a complete data set replaces the rows.
#include "asset_addresses.h"
#include "emy_defs.h"

namespace {
// Kept as integers because a constant expression may not contain reinterpret_cast. The casts to
// pointers therefore wait until EMY_ANIM, inside tables that are const and not constexpr.
constexpr uintptr_t kGfx = AssetAddr(ASSET_EMY_ANIM_GFX);
constexpr uintptr_t kAnims = AssetAddr(ASSET_EMY_ANIM_TABLE);
constexpr uintptr_t kTiles = AssetAddr(ASSET_EMY_ANIM_TILES);
}  // namespace

// Constant addresses: these fold into the read-only table (no constructor).
#define EMY_ANIM(id)                                                                                \
    {reinterpret_cast<const AnimGfxEntry*>(kGfx), reinterpret_cast<const AnimTableEntry*>(kAnims), \
     reinterpret_cast<const void*>(kTiles), u8(id)}
// Expands to three initialisers, enough for one whole common table. Their order is the meaning of
// the positions: 0 idle, 1 hurt, 2 move.
#define EMY_COMMON_ANIMS EMY_ANIM(0), EMY_ANIM(1), EMY_ANIM(2)
// Skips the three common animations of the shared set, so own animation 0 is id 3 and own
// animation 10 is id 13. The parentheses keep an argument that is itself an expression whole.
#define EMY_OWN_ANIM(i) EMY_ANIM(3 + (i))

// The number in a table's name is not always the kind id: the definitions in emy_defs.cpp give
// sEmy06 the id 5, sEmy14 the id 9 and sEmy44 the id 28.
const AnimDef sEmy00CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
// The definitions in emy_defs.cpp point only at common tables, so code that plays a kind's own
// animations has to name this table itself. Seven entries give ids 3-9. The written length must
// match the rows: too many rows fail to compile, while too few leave entries with null pointers
// and id 0.
const AnimDef sEmy00AnimDefs[7] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5), EMY_OWN_ANIM(6)};
const AnimDef sEmy01CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy01AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy02CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy02AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy03CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy03AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy04CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
// A single own animation, id 3, so index 0 is the only valid one.
const AnimDef sEmy04AnimDefs[1] = {EMY_OWN_ANIM(0)};
const AnimDef sEmy06CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy06AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy07CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy07AnimDefs[7] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5), EMY_OWN_ANIM(6)};
const AnimDef sEmy08CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
// Six own animations, ids 3-8.
const AnimDef sEmy08AnimDefs[6] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5)};
const AnimDef sEmy14CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy14AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy15CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy15AnimDefs[5] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4)};
const AnimDef sEmy16CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy16AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy18CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy18AnimDefs[4] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3)};
const AnimDef sEmy19CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy19AnimDefs[5] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4)};
const AnimDef sEmy21CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy21AnimDefs[4] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3)};
const AnimDef sEmy22CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy22AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy23CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy23AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy25CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy25AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy26CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy26AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy27CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy27AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy28CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy28AnimDefs[4] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3)};
const AnimDef sEmy29CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy29AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy30CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
// Eight own animations, ids 3-10.
const AnimDef sEmy30AnimDefs[8] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5), EMY_OWN_ANIM(6), EMY_OWN_ANIM(7)};
const AnimDef sEmy31CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy31AnimDefs[3] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2)};
const AnimDef sEmy37CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
// The longest own table: eleven entries, ids 3-13. It sets how many animations the shared set must
// hold, 14 with the three common ones.
const AnimDef sEmy37AnimDefs[11] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5), EMY_OWN_ANIM(6), EMY_OWN_ANIM(7), EMY_OWN_ANIM(8), EMY_OWN_ANIM(9), EMY_OWN_ANIM(10)};
const AnimDef sEmy38CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy38AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy39CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy39AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy41CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy41AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
const AnimDef sEmy44CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy44AnimDefs[2] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1)};
// The test definition has a common table and no own table, so nothing beyond idle, hurt and move
// can be played for it from here.
const AnimDef sEmyTestCommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy81CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy81AnimDefs[5] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4)};
const AnimDef sEmy82CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy82AnimDefs[6] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3), EMY_OWN_ANIM(4), EMY_OWN_ANIM(5)};
const AnimDef sEmy83CommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmy83AnimDefs[4] = {EMY_OWN_ANIM(0), EMY_OWN_ANIM(1), EMY_OWN_ANIM(2), EMY_OWN_ANIM(3)};
// The two Trump kinds have separate tables although their rows are equal, so that each can receive
// its own addresses later.
const AnimDef sEmyTrumpSCommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmyTrumpSAnimDefs[1] = {EMY_OWN_ANIM(0)};
const AnimDef sEmyTrumpHCommonAnimDefs[3] = {EMY_COMMON_ANIMS};
const AnimDef sEmyTrumpHAnimDefs[1] = {EMY_OWN_ANIM(0)};

// This table and the two below use EMY_ANIM directly, so their ids start at 0 and not at 3. They
// have no common table beside them, and index i is simply animation i. With the shared placeholder
// set they show the same animations 0-2 as the common entries.
const AnimDef sEmy16bAnimDefs[3] = {EMY_ANIM(0), EMY_ANIM(1), EMY_ANIM(2)};
// One entry, so index 0 is the only valid one.
const AnimDef sEmy16pAnimDefs[1] = {EMY_ANIM(0)};
// Separate from sEmy83AnimDefs, whose four entries start at id 3: index 0 here is animation 0,
// there it is animation 3.
const AnimDef sEmy83bAnimDefs[3] = {EMY_ANIM(0), EMY_ANIM(1), EMY_ANIM(2)};
