// Optional gameplay modes and the per-save record file.
#include "port/reledge.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/config.h"
#include "port/port.h"
#include "system/files.h"
#include "video/window.h"

// The difficulty is a number in bits 2 and 3, not a flag: 0, 1 or 2 times RELEDGE_DIFFICULTY adds
// 0, 4 or 8. The values are stored in the record file, so changing one changes the meaning of
// records already saved.
enum {
    RELEDGE_SET = 1,
    RELEDGE_ACTIVE = 2,
    RELEDGE_DIFFICULTY = 4,  // two bits
    RELEDGE_HD_TEXT = 16,
    RELEDGE_QOL = 32,
    RELEDGE_INDIVIDUAL = 64,
    RELEDGE_DODGE = 128,
    RELEDGE_STOCK = 256,
    RELEDGE_UNSTOCK = 512,
    RELEDGE_FAST_TEXT = 1024,
};

static int sActive;
// One record a slot; 0 stands for no record, and WriteFile leaves such slots out.
static int sTable[PORT_RELEDGE_SLOTS];
static bool sRead;
// The file exists but could not be read whole: never overwrite it this run.
static bool sReadFailed;

static const char* const kHeader[3] = {
    "; ReTavro: how each save file's game was started (never inside the save itself)",
    "; slot = (bank - 1) * 8 + file + 1; bits: 1 set, 2 Re:LoE, 4-8 difficulty, 16 HD text, 32 QoL buttons",
    "; 64 individual options recorded, 128 dodge, 256 stock, 512 unstock, 1024 fast dialogue",
};

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int PortReledgeActive() { return sActive; }
void PortReledgeSetActive(int active) { sActive = active ? 1 : 0; }

// Scales by a percentage and drops the fraction: at difficulty 1, 30 becomes 15 with player set
// and 37 without. Zero or negative damage, difficulty 0 and the inactive mode pass through
// unchanged.
int PortScaleDamage(int damage, int player) {
    int difficulty = gPortConfig.remakeDifficulty;
    if (damage <= 0 || !sActive || difficulty == 0) return damage;
    long long p = 100;
    if (difficulty == 1) p = player ? 50 : 125;
    if (difficulty == 2) p = player ? 150 : 80;
    // Multiplied in 64 bits, since 150 times a large int would overflow. A product below 100
    // becomes 1, so a hit that did damage still does some: 1 at 50 percent gives 1, not 0.
    long long scaled = (long long)damage * p;
    long long result = scaled < 100 ? 1 : scaled / 100;
    if (result > INT_MAX) result = INT_MAX;
    if (getenv("TAVRO_DAMAGELOG"))
        PortLog("damage: %s %d -> %d (difficulty %d)", player ? "player" : "enemy", damage, int(result), difficulty);
    return int(result);
}

int PortFastText() { return gPortConfig.remakeFastText && sActive ? 1 : 0; }

int PortQolButtons() { return gPortConfig.dodgeButton && gPortConfig.stockButton && gPortConfig.unstockButton ? 1 : 0; }

void PortSetQolButtons(int on) {
    int v = on ? 1 : 0;
    gPortConfig.dodgeButton = v;
    gPortConfig.stockButton = v;
    gPortConfig.unstockButton = v;
}

// Bank 2, file 3 gives 8 + 3 + 1 = 12. File -1 takes a bank's first slot, and the clamps keep the
// result within 0 to 39 whatever is passed, which is why the callers index sTable without a check.
int PortReledgeSlot(int file) {
    int bank = Clamp(gPortConfig.saveBank, 1, 5);
    return (bank - 1) * 8 + Clamp(file, -1, 6) + 1;
}

// A decimal integer with an optional sign; values beyond 32 bits saturate.
static const char* ParseInt(const char* s, int* out) {
    while (*s == ' ' || *s == '\t') s++;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    if (*s < '0' || *s > '9') return nullptr;
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        // Past INT_MAX the digits are still consumed but no longer added, so v cannot overflow and
        // the caller still finds the character after the number.
        if (v <= INT_MAX) v = v * 10 + (*s - '0');
        s++;
    }
    if (neg) v = -v;
    *out = int(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return s;
}

// "slot%d=%d" with a slot 0-39.
static void ApplyLine(const char* line) {
    // Comment lines and malformed records are skipped; when a slot occurs twice, the later line
    // wins.
    if (strncmp(line, "slot", 4) != 0) return;
    int slot = 0, value = 0;
    const char* s = ParseInt(line + 4, &slot);
    if (!s || *s != '=' || !ParseInt(s + 1, &value)) return;
    if (slot >= 0 && slot < PORT_RELEDGE_SLOTS) sTable[slot] = value;
}

static void ReadFile() {
    if (sRead) return;
    // Set before the attempt, so a failed read is not retried until PortReledgeReset.
    sRead = true;
    PortFileCheck check;
    FILE* f = PortFileOpenRead(PortConfigPath(PORT_RELEDGE_FILE), &check);
    if (!f) {
        // A missing file is no failure: the table stays empty and may be written.
        sReadFailed = check.status != PORT_FILE_MISSING;
        return;
    }
    // Pieces of at most 63 characters; only a line's first piece is matched,
    // so the tail of an over-long line never reads as a record.
    char piece[64];
    bool lineStart = true;
    while (fgets(piece, sizeof piece, f)) {
        if (lineStart) ApplyLine(piece);
        lineStart = strchr(piece, '\n') != nullptr;
    }
    if (ferror(f)) sReadFailed = true;
    fclose(f);
}

// Rewrites the file whole through a temporary file and a rename.
static void WriteFile() {
    if (sReadFailed) return;
    std::string text;
    for (const char* line : kHeader) text += std::string(line) + "\n";
    char line[64];
    for (int i = 0; i < PORT_RELEDGE_SLOTS; i++) {
        if (!sTable[i]) continue;
        snprintf(line, sizeof line, "slot%d=%d\n", i, sTable[i]);
        text += line;
    }
    PortFileWriteWhole(PortConfigPath(PORT_RELEDGE_FILE), text.data(), text.size());
}

int PortReledgeRecord(int slot) {
    ReadFile();
    return slot >= 0 && slot < PORT_RELEDGE_SLOTS ? sTable[slot] : 0;
}

void PortReledgeReset() {
    sActive = 0;
    sRead = false;
    sReadFailed = false;
    memset(sTable, 0, sizeof sTable);
}

void PortReledgeSaved(int file) {
    ReadFile();
    const PortConfig& c = gPortConfig;
    // With these two bits even a game with everything off is stored as 65, which keeps it apart
    // from an unrecorded 0.
    int v = RELEDGE_SET | RELEDGE_INDIVIDUAL;
    if (sActive) v |= RELEDGE_ACTIVE;
    // Active, difficulty 2 and fast text alone make 65 + 2 + 8 + 1024 = 1099.
    v += RELEDGE_DIFFICULTY * Clamp(c.remakeDifficulty, 0, 2);
    if (c.hdText) v |= RELEDGE_HD_TEXT;
    if (c.dodgeButton) v |= RELEDGE_DODGE | (c.stockButton && c.unstockButton ? RELEDGE_QOL : 0);
    if (c.stockButton) v |= RELEDGE_STOCK;
    if (c.unstockButton) v |= RELEDGE_UNSTOCK;
    if (c.remakeFastText) v |= RELEDGE_FAST_TEXT;
    int slot = PortReledgeSlot(file);
    if (sTable[slot] == v) return;
    sTable[slot] = v;
    WriteFile();
}

void PortReledgeLoaded(int file) {
    ReadFile();
    int v = sTable[PortReledgeSlot(file)];
    const char* what = !(v & RELEDGE_SET)     ? "not recorded, settings kept"
                       : (v & RELEDGE_ACTIVE) ? "Re:LoE"
                                              : "original";
    PortLog("reledge: loaded file %d (bank %d): %s", file, gPortConfig.saveBank, what);
    if (!(v & RELEDGE_SET)) {
        sActive = 0;
        return;
    }
    PortConfig& c = gPortConfig;
    sActive = (v & RELEDGE_ACTIVE) ? 1 : 0;
    // For 1099, 274 & 3 gives 2. The two bits can also hold 3, which PortReledgeSaved does not
    // produce; it is read as 2.
    int difficulty = (v >> 2) & 3;
    c.remakeDifficulty = difficulty == 3 ? 2 : difficulty;
    c.hdText = (v & RELEDGE_HD_TEXT) ? 1 : 0;
    // Records without this bit carry one flag for all three buttons and leave the fast-text
    // setting as it is.
    if (v & RELEDGE_INDIVIDUAL) {
        c.remakeFastText = (v & RELEDGE_FAST_TEXT) ? 1 : 0;
        c.dodgeButton = (v & RELEDGE_DODGE) ? 1 : 0;
        c.stockButton = (v & RELEDGE_STOCK) ? 1 : 0;
        c.unstockButton = (v & RELEDGE_UNSTOCK) ? 1 : 0;
    } else {
        PortSetQolButtons(v & RELEDGE_QOL);
    }
    PortVideoApplyConfig();
}
