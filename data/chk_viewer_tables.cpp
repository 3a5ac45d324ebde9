// The developer viewers' tables.
//
// PLACEHOLDER DATA: the 83 background animations, the object definitions of
// the ten categories (their asset references and file names) and the 633
// song names are content the program does not carry here. The rows keep the
// stated counts; a null animation or a definition without assets shows
// nothing, and song row N plays song N. The five movie rows are given whole.
#include <array>

#include "debug/chk_viewers.h"
#include "debug/debug_text.h"

namespace {

constexpr ObjDef kPlaceholderDef = {0, 0, 0, 1, 0, "PLACEHOLDER.aob", "PLACEHOLDER.acl", 0};

template <size_t N>
constexpr std::array<ObjDef, N> Defs() {
    std::array<ObjDef, N> a{};
    for (ObjDef& d : a) d = kPlaceholderDef;
    return a;
}

constexpr auto kKeldan = Defs<63>();
constexpr auto kDorran = Defs<27>();
constexpr auto kEnemy = Defs<163>();
constexpr auto kSummon = Defs<18>();
constexpr auto kHumboss = Defs<108>();
constexpr auto kEvent = Defs<390>();
constexpr auto kFace = Defs<168>();
constexpr auto kCard = Defs<206>();
constexpr auto kEtc = Defs<5>();
constexpr auto kBramble = Defs<88>();

constexpr std::array<ChkSndEntry, CHKSND_ENTRY_COUNT> Songs() {
    std::array<ChkSndEntry, CHKSND_ENTRY_COUNT> a{};
    for (size_t i = 0; i < a.size(); i++) a[i] = {"PLACEHOLDER", u16(i)};
    return a;
}

}  // namespace

const BgAnimationDef* const gChkEffBgAnimations[CHKEFF_EFFECT_COUNT] = {};

const MovieDebugEntry gMovieDebugEntriesEu[MOVIE_DEBUG_ENTRY_COUNT] = {
    {1, "OPENING"}, {2, "6F_GOAL"}, {3, "12F_E2"}, {4, "ENDING"}, {5, "DORRAN_ENDING"},
};

// Category names in full-width letters, right-aligned to ten glyphs.
namespace {
constexpr auto kKeldanName = FullWidth("    KELDAN");
constexpr auto kDorranName = FullWidth("    DORRAN");
constexpr auto kEnemyName = FullWidth("     ENEMY");
constexpr auto kSummonName = FullWidth("    SUMMON");
constexpr auto kHumbossName = FullWidth("   HUMBOSS");
constexpr auto kEventName = FullWidth("     EVENT");
constexpr auto kFaceName = FullWidth("      FACE");
constexpr auto kCardName = FullWidth("      CARD");
constexpr auto kEtcName = FullWidth("       ETC");
constexpr auto kBrambleName = FullWidth("BRAMBLEGAME");
}  // namespace

const ChkObjEntry sChkObjEntries[CHKOBJ_CATEGORY_COUNT] = {
    {kKeldan.data(), kKeldan.size(), kKeldanName},    {kDorran.data(), kDorran.size(), kDorranName},
    {kEnemy.data(), kEnemy.size(), kEnemyName},       {kSummon.data(), kSummon.size(), kSummonName},
    {kHumboss.data(), kHumboss.size(), kHumbossName}, {kEvent.data(), kEvent.size(), kEventName},
    {kFace.data(), kFace.size(), kFaceName},          {kCard.data(), kCard.size(), kCardName},
    {kEtc.data(), kEtc.size(), kEtcName},             {kBramble.data(), kBramble.size(), kBrambleName},
};

const std::array<ChkSndEntry, CHKSND_ENTRY_COUNT> sChkSndEntries = Songs();
