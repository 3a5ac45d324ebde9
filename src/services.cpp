// The records of what lower folders call of higher ones, filled in with the
// higher folders' functions: the one place that sees both sides.
#include "brm/brm_map.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_services.h"
#include "map/field_prize_card.h"
#include "map/map_menu.h"
#include "map/map_prize.h"
#include "map/map_services.h"
#include "menu/allmap.h"
#include "menu/status.h"
#include "menu/stock_mes_disp.h"
#include "sio/sio_screens.h"

static_assert(MAP_MENU_FRIEND_MAX == STATUS_FRIEND_MAX);

const CardServices gCardServices = {
    .createStockHelp = CreateStockMesDispTask,
    .recvLinkSettings = SioBtlOptionRecvSettings,
    .fieldPrizeCardInterrupted = IsFieldPrizeCardInterrupted,
    .createFieldPrizeName = CreateFieldPrizeCardName,
    .fieldPlayerScreen = GetFieldPrizeCardTarget,
    .worldPrizesCollected = AreWorldPrizesCollected,
    .worldToScreen = WorldToScreen,
    .setGimmickFlag = SetGimmickFlag,
};
const MapServices gMapServices = {
    .moveBookCamera = MoveBrmCamera,
    .createAllmapRoomTask = CreateAllmapRoomTask,
    .loadFriendCardSprites = LoadFriendCardSprites,
};
