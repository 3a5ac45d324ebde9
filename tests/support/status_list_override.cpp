/*
 * Answers the status list's two queries with a test's values while an override lives, and passes
 * them to the real functions otherwise.
 */
#include "status_list_override.h"

static int sOn;
static s16 sSelected;
static s32 sItem;

#define SELECTED "_Z22GetStatusSelectedIndexv"
#define LIST_ITEM "_Z17GetStatusListItemi"
s16 RealGetStatusSelectedIndex() __asm__("__real_" SELECTED);
s16 WrapGetStatusSelectedIndex() __asm__("__wrap_" SELECTED);
s32 RealGetStatusListItem(s32 index) __asm__("__real_" LIST_ITEM);
s32 WrapGetStatusListItem(s32 index) __asm__("__wrap_" LIST_ITEM);

s16 WrapGetStatusSelectedIndex() { return sOn ? sSelected : RealGetStatusSelectedIndex(); }
s32 WrapGetStatusListItem(s32 index) { return sOn ? sItem : RealGetStatusListItem(index); }

StatusListOverride::StatusListOverride(s16 selected, s32 item) {
    // A count, so the real answers return only when the last nested override goes; the values are
    // shared, and an inner override's stay set after it.
    sOn++;
    Set(selected, item);
}
StatusListOverride::~StatusListOverride() { sOn--; }
void StatusListOverride::Set(s16 selected, s32 item) {
    sSelected = selected;
    sItem = item;
}
