#include "rom_tables_cart.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "msg/msgwin.h"
#include "sroll_data.h"
#include "msg/text.h"

namespace {

// Windows of the test cartridge that no record or data-layer address uses.
constexpr std::pair<uint32_t, uint32_t> kWindows[] = {
    {0x08140000u, 0x084A0000u},
    {0x08540000u, 0x086C0000u},
    {0x086E0000u, 0x088A0000u},
};

bool IsZero(const SyntheticCart& cart, uint32_t at, uint32_t size) {
    const uint8_t* p = cart.bytes.data() + (at - 0x08000000u);
    for (uint32_t i = 0; i < size; i++)
        if (p[i]) return false;
    return true;
}

}  // namespace

uint32_t CartSpace::Take(const SyntheticCart& cart, uint32_t size) {
    const uint32_t need = (size + 3) & ~3u;
    for (int attempt = 0; attempt < 10000; attempt++) {
        const auto& w = kWindows[rng() % std::size(kWindows)];
        const uint32_t at = (w.first + rng() % (w.second - w.first - need)) & ~3u;
        bool clash = !IsZero(cart, at, need);
        for (auto [a, b] : taken) clash = clash || (at < b && a < at + need);
        if (clash) continue;
        taken.push_back({at, at + need});
        return at;
    }
    throw std::runtime_error("CartSpace: no free space left");
}

CardTableArt PutCardTableArt(SyntheticCart& cart, CartSpace& space) {
    CardTableArt art;
    // One centred 32x32 piece at tile 0.
    art.frame = space.Take(cart, 8);
    cart.PutSpriteFrame(art.frame, {{-16, -16, 0, 2, 0}});
    art.tiles = space.Take(cart, 512);
    for (uint32_t b = 0; b < 512; b++) cart.Put8(art.tiles + b, kMovedCardColourIndex * 0x11);
    art.palette = space.Take(cart, 32);
    cart.Put16(art.palette + 2 * kMovedCardColourIndex, kMovedCardColour);
    art.name = space.Take(cart, 6);
    cart.PutBytes(art.name, "MOVED", 6);
    return art;
}

void PutCardDefTable(SyntheticCart& cart, uint32_t at, const CardTableArt& art) {
    for (uint32_t i = 0; i < CARD_DEF_COUNT; i++) {
        CardDef row = gCardDefs[i];
        row.gfx = row.gfx2 = art.frame;
        row.tiles = row.tiles2 = art.tiles;
        row.palette = row.palette2 = art.palette;
        row.name = art.name;
        cart.PutBytes(at + i * sizeof(CardDef), &row, sizeof row);
    }
}

void PutCardMessageTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t i = 0; i < CARD_MSG_COUNT; i++) {
        const CardMessageDef& d = gCardMessageDefs[i];
        // The data layer has fewer rows without portrait and with a closing
        // question than the game: these tutorial and shop rows make up the counts.
        const bool noPortrait = (i >= 100 && i <= 132) || i == 167 || i == 177;
        const std::string text = kMovedMessagePrefix + std::string(d.text->strings[0]);
        const uint32_t textAt = space.Take(cart, uint32_t(text.size() + 1));
        cart.PutBytes(textAt, text.c_str(), text.size() + 1);
        const uint32_t languages = space.Take(cart, 20);
        for (uint32_t l = 0; l < 5; l++) cart.Put32(languages + 4 * l, textAt);
        const uint32_t row = at + 20 * i;
        cart.Put32(row, uint32_t(noPortrait ? PORTRAIT_NONE : d.portraitId));
        cart.Put32(row + 4, d.positionIndex);
        cart.Put16(row + 8, d.expressionId);
        cart.Put8(row + 10, d.charDelay);
        cart.Put32(row + 12, languages);
        cart.Put16(row + 16, uint16_t(d.flags | (i == 131 ? CARD_MSG_FLAG_CHOICE_AT_END : 0)));
    }
}

void PutEventBackgroundTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t id = 0; id < EVENT_COUNT; id++) {
        const uint32_t old = gEventBackgroundDefs[id];
        uint32_t moved = 0;
        if (old) {
            moved = space.Take(cart, sizeof(EventBackgroundDef));
            std::vector<uint8_t> record(cart.bytes.begin() + (old - ROM_START),
                                        cart.bytes.begin() + (old - ROM_START) + sizeof(EventBackgroundDef));
            cart.PutBytes(moved, record.data(), record.size());
            cart.PutBytes(old, std::vector<uint8_t>(record.size(), 0).data(), record.size());
        }
        cart.Put32(at + 4 * id, moved);
    }
}

void PutAttackTable(SyntheticCart& cart, uint32_t at) {
    BtlHitEffectFunc* const ours[8] = {BgFxStartDorranHit, BgFxStartKeldanHit, BgFxStartFriendHit,
                                       BgFxStartEnemyHit,  BgFxStartFireHit,   BgFxStartBlizzardHit,
                                       BgFxStartThunderHit, BgFxStartFlashHit};
    for (uint32_t id = 0; id < BATTLE_ATTACK_COUNT; id++) {
        const BattleAttackDef& d = *GetDataLayerAttackDef(s32(id));
        uint32_t routine = 0;
        for (int i = 0; i < 8; i++)
            if (d.hitEffect == ours[i]) routine = kAttackRoutines[i];
        const uint32_t row = at + 24 * id;
        const uint32_t words[6] = {uint32_t(d.power), uint32_t(d.knockbackSpeed), uint32_t(d.knockbackLift),
                                   uint32_t(d.hitStop), routine, d.flags};
        for (uint32_t w = 0; w < 6; w++) cart.Put32(row + 4 * w, words[w]);
    }
}

void PutStaffRollLineTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t row = 0; row + 1 < STAFF_ROLL_LINE_COUNT; row++) {
        const std::string text = "DUMP LINE " + std::to_string(row);
        const uint32_t line = space.Take(cart, uint32_t(text.size() + 1));
        cart.PutBytes(line, text.c_str(), text.size() + 1);
        cart.Put32(at + 4 * row, line);
    }
    cart.Put32(at + 4 * (STAFF_ROLL_LINE_COUNT - 1), 0);
}

void PutEnemyCardListTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    uint32_t lists[ENEMY_KIND_CARD_LISTS] = {};
    for (uint32_t kind = 0; kind < ENEMY_KIND_CARD_LISTS; kind++) {
        const uint32_t count = gEnemyCardCounts[kind];
        if (!count) continue;
        if (kind == 8) {
            lists[8] = lists[7];
            continue;
        }
        lists[kind] = space.Take(cart, 4 * count);
        for (uint32_t i = 0; i < count; i++) cart.Put32(lists[kind] + 4 * i, uint32_t(gEnemyCardIds[kind][i]));
    }
    for (uint32_t kind = 0; kind < ENEMY_KIND_CARD_LISTS; kind++) cart.Put32(at + 4 * kind, lists[kind]);
}

RomTablesPlaced PutRomTables(SyntheticCart& cart, uint32_t seed) {
    CartSpace space(seed);
    RomTablesPlaced placed;
    placed.cardArt = PutCardTableArt(cart, space);
    placed.cardDefs = space.Take(cart, CARD_DEF_COUNT * sizeof(CardDef));
    PutCardDefTable(cart, placed.cardDefs, placed.cardArt);
    placed.cardMessages = space.Take(cart, kCardMessageTableBytes);
    PutCardMessageTable(cart, placed.cardMessages, space);
    placed.eventBackgrounds = space.Take(cart, kEventBackgroundTableBytes);
    PutEventBackgroundTable(cart, placed.eventBackgrounds, space);
    placed.attacks = space.Take(cart, kAttackTableBytes);
    PutAttackTable(cart, placed.attacks);
    placed.staffRollLines = space.Take(cart, kStaffRollLineTableBytes);
    PutStaffRollLineTable(cart, placed.staffRollLines, space);
    placed.enemyCardLists = space.Take(cart, kEnemyCardListTableBytes);
    PutEnemyCardListTable(cart, placed.enemyCardLists, space);
    return placed;
}
