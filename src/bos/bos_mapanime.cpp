// Frame-timed background tile animation.
#include "bos/bos_mapanime.h"

#include "bg.h"
#include "port/port.h"
#include "vtrans.h"

namespace {

// A definition the update can run: steps, a source, a layer 0-3.
bool Runnable(const BosMapanimeDef* def) {
    return def && def->frames && def->frameCount > 0 && def->tiles && def->bg >= 0 && def->bg <= 3;
}

void Upload(const BosMapanimeState* s, const BosMapanimeDef* def) {
    const BosMapanimeFrame& f = def->frames.get()[s->frameIndex];
    u8* base = GetBgCharBase(def->bg);
    if (!base) return;
    // frameSize is the distance between frames in the source and may be larger than copySize: with
    // 0xC00, frame 3 starts at 0x2400. The copy is queued, so the source must stay readable until
    // it runs.
    RequestDma3Copy(def->tiles.get() + u32(def->frameSize) * f.frame, base + def->destOffset, def->copySize);
}

}  // namespace

void BosMapanimeInit(BosMapanimeState* s, const BosMapanimeDef* def) {
    s->timer = 0;
    s->frameIndex = 0;
    // Makes the first update upload step 0 without advancing the timer.
    s->uploadPending = 1;
    s->def = def;
}

u8 BosMapanimeUpdate(BosMapanimeState* s, const BosMapanimeDef* def, u8 defer) {
    if (!Runnable(def)) {
        PortLog("bos: tile animation without steps, source or layer");
        return defer;
    }
    if (s->frameIndex >= def->frameCount) s->frameIndex = 0;
    const bool pending = s->uploadPending;
    // A waiting upload holds the timer, so a deferred step keeps its full time on screen. With
    // duration 5, the upload update and ticks 1 to 5 make six updates.
    if (!pending) {
        s->timer++;
        if (s->timer > def->frames.get()[s->frameIndex].duration) {
            s->timer = 0;
            if (++s->frameIndex >= def->frameCount) s->frameIndex = 0;
        }
    }
    if (defer) {
        if (s->timer == 0) s->uploadPending = 1;
    } else if (pending || s->timer == 0) {
        Upload(s, def);
        s->uploadPending = 0;
    }
    return defer;
}

u8 BosMapanimeIsAtEnd(const BosMapanimeState* s) {
    const BosMapanimeDef* def = s->def;
    if (!Runnable(def) || s->frameIndex >= def->frameCount) return 0;
    // True on the last update of the last step; the next update wraps to step 0, so a caller has
    // to ask after each update.
    return s->timer >= def->frames.get()[s->frameIndex].duration && s->frameIndex + 1 >= def->frameCount;
}

u16 BosMapanimeGetFrameIndex(const BosMapanimeState* s) { return s->frameIndex; }
