// List pools and task pools: order of creation, update and reuse, ending tasks
// during the update pass, and the skip mark of the walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gba/memory.h"
#include "heap.h"
#include "taskpool.h"

namespace {

// Each test task's work block: its id, a countdown and what it should do.
struct Work {
    int id;
    // With 1 the first update returns 1 and the second returns 0; with 0 the first update already
    // returns 0.
    int lives;     // updates before returning 0; negative: never ends
    Task* victim;  // killed during the next update
    TaskPool* pool;
};

std::string gLog;
TaskPool* gPool;

// Adds exactly three characters, so a log's length divided by three is its number of events. The
// id is written as one digit and must stay within 0 to 9.
void Note(char what, const Work* w) {
    gLog += what;
    gLog += char('0' + w->id);
    gLog += ' ';
}

void InitWork(void* work, const void* arg) {
    Work* w = static_cast<Work*>(work);
    *w = *static_cast<const Work*>(arg);
    Note('i', w);
}

// Everything needed from the work block is read or written before the kill, because a task may be
// its own victim and its block is then gone. The result is therefore held in a local.
u8 UpdateWork(void* work, Task*) {
    Work* w = static_cast<Work*>(work);
    Note('u', w);
    // The count drops after the comparison: 1 gives result 1 and leaves 0, then 0 gives result 0
    // and leaves -1.
    u8 result = w->lives < 0 ? 1 : w->lives-- > 0;
    if (w->victim) {
        Task* v = w->victim;
        // Cleared before the kill, since writing it afterwards could touch a freed block. It also
        // limits the kill to one update.
        w->victim = nullptr;
        TaskKill(w->pool, v);  // may free this very work block
    }
    return result;
}

void DrawWork(void* work) { Note('d', static_cast<Work*>(work)); }
void DestroyWork(void* work) { Note('x', static_cast<Work*>(work)); }

u8 SecondState(void* work, Task*) {
    Note('s', static_cast<Work*>(work));
    return 1;
}

const TaskDesc gTaskDescTest = {"test", InitWork, UpdateWork, DrawWork, DestroyWork, sizeof(Work)};
const TaskDesc gTaskDescIdle = {"idle", InitWork, nullptr, DrawWork, DestroyWork, sizeof(Work)};
// Has no Work to read an id from and no destroy function, so ActiveIds cannot be used while such a
// task is active, and its end leaves nothing in the log.
const TaskDesc gTaskDescNoWork = {"nowork", nullptr, nullptr, nullptr, nullptr, 0};

struct TaskPoolTest : testing::Test {
    TaskPool pool{};
    // The heap is set up before the pool because the task array is allocated from it. A test may
    // call this again to start over with an empty pool and log.
    void SetUp() override {
        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        TaskPoolInit(&pool, 4);
        gLog.clear();
        gPool = &pool;
    }
    // The Work on the stack only has to last for the call, as InitWork copies it into the task's
    // own block. Returns null when the task cannot be created.
    Task* Make(int id, int lives = -1, const TaskDesc* desc = &gTaskDescTest) {
        Work w = {id, lives, nullptr, &pool};
        return TaskCreate(&pool, desc, &w);
    }
    Work* WorkOf(Task* t) { return static_cast<Work*>(t->work.get()); }
    // Uses the normal walk, so tasks marked LIST_NODE_SKIP are left out. Each task visited must
    // have a Work block.
    std::string ActiveIds() {
        std::string ids;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&pool.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            ids += char('0' + WorkOf(t)->id);
        return ids;
    }
};

TEST_F(TaskPoolTest, CreationOrderCapacityAndPasses) {
    // Measured after SetUp, so the task array is already paid for and later differences come from
    // work blocks alone.
    u32 freeBefore = EwramGetFreeTotal();
    Task* t[4];
    for (int i = 0; i < 4; i++) t[i] = Make(i + 1);
    // The missing i9 in the log below shows that a refused creation doesn't run the init function.
    EXPECT_EQ(Make(9), nullptr);  // pool full
    EXPECT_EQ(gLog, "i1 i2 i3 i4 ");
    EXPECT_EQ(t[0], &pool.tasks.get()[0]);  // array order
    EXPECT_EQ(ActiveIds(), "1234");
    gLog.clear();
    TaskPoolUpdate(&pool);
    TaskPoolDraw(&pool);
    EXPECT_EQ(gLog, "u1 u2 u3 u4 d1 d2 d3 d4 ");
    // Each work block takes 64 bytes from the heap, more than the size of Work itself.
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore - 4 * 64);
    EXPECT_TRUE(IsTaskActiveNamed(t[2], gTaskDescTest.name));
    // A local array is sure to have its own address, whereas a second "test" literal could share
    // storage with the one in the desc.
    char sameText[] = "test";
    EXPECT_FALSE(IsTaskActiveNamed(t[2], sameText));  // identity, not equal text
    EXPECT_STREQ(GetTaskName(t[2]), "test");
}

TEST_F(TaskPoolTest, UpdateReturningZeroEndsTheTaskAndFreesItsWork) {
    u32 freeBefore = EwramGetFreeTotal();
    Make(1, 0);  // ends on its first update
    Make(2, 1);  // on its second
    Make(3);
    gLog.clear();
    TaskPoolUpdate(&pool);
    // x1 directly follows u1: a task that returns 0 is ended before the next one is updated, not
    // after the pass.
    EXPECT_EQ(gLog, "u1 x1 u2 u3 ");
    EXPECT_EQ(ActiveIds(), "23");
    gLog.clear();
    TaskPoolUpdate(&pool);
    EXPECT_EQ(gLog, "u2 x2 u3 ");
    EXPECT_EQ(ActiveIds(), "3");
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore - 64);
}

// The free list is a queue. Ending tasks 3, 1 and 4 gives their slots back in just that order,
// while the new tasks join the end of the active list wherever their slot lies, hence 2567.
TEST_F(TaskPoolTest, FreedSlotsAreReusedInTheOrderTheyWereFreed) {
    Task* t[4];
    for (int i = 0; i < 4; i++) t[i] = Make(i + 1);
    TaskKill(&pool, t[2]);
    TaskKill(&pool, t[0]);
    TaskKill(&pool, t[3]);
    EXPECT_EQ(Make(5), t[2]);
    EXPECT_EQ(Make(6), t[0]);
    EXPECT_EQ(Make(7), t[3]);
    EXPECT_FALSE(IsTaskActiveNamed(t[2], gTaskDescIdle.name));  // reused for another desc
    EXPECT_EQ(ActiveIds(), "2567");
}

// The killer's index and the victim's index decide whether the walk loses its current node, the
// one it would visit next, or one behind it. In the successor case task 3 goes before its turn, so
// there is an x3 but no u3, and task 4 must still be reached.
TEST_F(TaskPoolTest, KillingDuringTheUpdatePass) {
    struct Case {
        const char* name;
        int killer;  // index of the task whose update kills
        int victim;  // index of the task it kills
        const char* log;
        const char* after;
    } cases[] = {
        {"successor", 1, 2, "u1 u2 x3 u4 ", "124"},
        {"itself", 1, 1, "u1 u2 x2 u3 u4 ", "134"},
        {"itself, last", 3, 3, "u1 u2 u3 u4 x4 ", "123"},
        {"one already run", 2, 0, "u1 u2 u3 x1 u4 ", "234"},
    };
    for (const Case& c : cases) {
        // Each case needs a new pool, because the one before left three tasks active.
        SetUp();
        Task* t[4];
        for (int i = 0; i < 4; i++) t[i] = Make(i + 1);
        // Set after all four tasks exist, as a killer may name a victim created later than itself.
        WorkOf(t[c.killer])->victim = t[c.victim];
        gLog.clear();
        TaskPoolUpdate(&pool);
        EXPECT_EQ(gLog, c.log) << c.name;
        EXPECT_EQ(ActiveIds(), c.after) << c.name;
        gLog.clear();
        // The second pass shows the list is still properly linked after the removal.
        TaskPoolUpdate(&pool);
        EXPECT_EQ(gLog.size(), 3u * 3) << c.name;  // three tasks, one update each
    }
}

// Both the kill and the zero result ask for the same task to end. The destroy function must run
// once, and the slot must be freed once.
TEST_F(TaskPoolTest, ATaskThatKillsItselfAndReturnsZeroEndsOnce) {
    Task* t1 = Make(1, 0);
    Make(2);
    WorkOf(t1)->victim = t1;
    gLog.clear();
    TaskPoolUpdate(&pool);
    EXPECT_EQ(gLog, "u1 x1 u2 ");
    EXPECT_EQ(ActiveIds(), "2");
    // The free list now holds slots 2, 3 and then t1. Three creations use them up, so the fourth
    // returns null; a t1 queued twice would have been handed out again.
    EXPECT_EQ(Make(3), &pool.tasks.get()[2]);  // t1 is in the free list once only
    EXPECT_EQ(Make(4), &pool.tasks.get()[3]);
    EXPECT_EQ(Make(5), t1);
    EXPECT_EQ(Make(6), nullptr);
}

// Creates its child on the one update where the count is 0; afterwards the count is negative. It
// goes through gPool because an update function is given only its work and its task.
u8 CreatesAnother(void* work, Task*) {
    Work* w = static_cast<Work*>(work);
    Note('u', w);
    if (w->lives-- == 0) {
        Work child = {w->id + 1, -1, nullptr, gPool};
        TaskCreate(gPool, &gTaskDescTest, &child);
    }
    return 1;
}

TEST_F(TaskPoolTest, ATaskCreatedDuringThePassRunsInTheSamePass) {
    static const TaskDesc spawner = {"spawner", InitWork, CreatesAnother, nullptr, nullptr, sizeof(Work)};
    Make(1, 0, &spawner);
    gLog.clear();
    TaskPoolUpdate(&pool);
    // The child joins the end of the active list while the walk is still on its parent, so the
    // walk comes to it later in the same pass.
    EXPECT_EQ(gLog, "u1 i2 u2 ");
}

TEST_F(TaskPoolTest, SetTaskUpdateSwitchesStateAndNullUpdateNeverEnds) {
    Task* a = Make(1);
    Make(2, -1, &gTaskDescIdle);
    // Replaces the update function of this one task. Drawing still comes from its desc, as d1
    // below shows.
    SetTaskUpdate(a, SecondState);
    gLog.clear();
    TaskPoolUpdate(&pool);
    TaskPoolUpdate(&pool);
    TaskPoolDraw(&pool);
    EXPECT_EQ(gLog, "s1 s1 d1 d2 ");
    EXPECT_EQ(ActiveIds(), "12");
}

TEST_F(TaskPoolTest, DestroyPoolEndsEveryTaskAndFreesTheArray) {
    u32 freeBefore = EwramGetFreeTotal();
    Task* t1 = Make(1);
    Make(2);
    // Ends without a log entry, which is why no x3 is expected.
    Make(3, -1, &gTaskDescNoWork);
    t1->node.flags |= LIST_NODE_SKIP;  // skipped by walks, still ended
    gLog.clear();
    TaskPoolDestroy(&pool);
    EXPECT_EQ(gLog, "x1 x2 ");
    // The first figure was taken with the array already allocated, so the gain is the array alone
    // once all work blocks are back.
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore + 192);  // the array of 4 tasks
    EXPECT_EQ(pool.tasks.get(), nullptr);
    EXPECT_EQ(TaskCreate(&pool, &gTaskDescTest, nullptr), nullptr);  // nothing left to reuse
}

TEST_F(TaskPoolTest, FailuresLeaveThePoolUnchanged) {
    // 0x40000 bytes is the full size of the GBA's EWRAM, so the heap cannot supply this block.
    const TaskDesc huge = {"huge", InitWork, nullptr, nullptr, nullptr, 0x40000};
    // The null argument is harmless only because creation fails before InitWork would read through
    // it.
    EXPECT_EQ(TaskCreate(&pool, &huge, nullptr), nullptr);
    // The slot taken for the failed task must not stay in the active list.
    EXPECT_EQ(ListPoolFirst(&pool.head), nullptr);
    EXPECT_NE(Make(1), nullptr);

    Task* t = Make(2);
    TaskKill(&pool, t);
    gLog.clear();
    EXPECT_EQ(TaskDestroy(&pool, t), nullptr);  // not active: ignored
    EXPECT_EQ(gLog, "");
    EXPECT_EQ(ActiveIds(), "1");

    TaskPool empty{};
    TaskPoolInit(&empty, 0x7FFFFFFF);  // cannot be allocated
    EXPECT_EQ(empty.tasks.get(), nullptr);
    EXPECT_EQ(TaskCreate(&empty, &gTaskDescTest, nullptr), nullptr);
}

// The pool hands back the record registered with each node, not the node, so the node may sit
// anywhere inside its record.
TEST(ListPool, WalksSkipMarkedNodesAndReleaseReturnsTheFollower) {
    struct Rec {
        int id;
        ListNode node;
    };
    Rec* recs = GBA_PTR(Rec, EWRAM_START + 0x3A000);  // nodes live in GBA memory
    ListPool pool;
    ListPoolInit(&pool);
    for (int i = 0; i < 4; i++) {
        recs[i].id = i;
        ListPoolAddFree(&recs[i].node, &pool, &recs[i]);
    }
    EXPECT_EQ(ListPoolFirstFree(&pool), &recs[0]);
    ListPoolActivate(&recs[0].node, &pool);
    ListPoolActivate(&recs[2].node, &pool);
    ListPoolActivateBefore(&recs[1].node, &pool, &recs[2].node);
    // 0 and 2 are activated first, 1 goes in before 2 to give 0 1 2, and 3 goes in after 0.
    ListPoolActivateAfter(&recs[3].node, &pool, &recs[0].node);  // 0 3 1 2
    // Walks forwards and then backwards, so a link broken in just one direction shows up too.
    auto order = [&] {
        std::string s;
        for (Rec* r = static_cast<Rec*>(ListPoolFirst(&pool)); r; r = static_cast<Rec*>(ListPoolNext(&r->node)))
            s += char('0' + r->id);
        s += '/';
        for (Rec* r = static_cast<Rec*>(ListPoolLast(&pool)); r; r = static_cast<Rec*>(ListPoolPrev(&r->node)))
            s += char('0' + r->id);
        return s;
    };
    EXPECT_EQ(order(), "0312/2130");
    recs[3].node.flags |= LIST_NODE_SKIP;
    recs[2].node.flags |= LIST_NODE_SKIP;
    // The marked node 2 is the tail, so the backward walk has to step past it to start at 1.
    EXPECT_EQ(order(), "01/10");
    EXPECT_EQ(ListPoolRelease(&recs[0].node, &pool), &recs[3]);  // the follower, marked or not
    // Node 2 is the last one, so it has no follower to return. Marked 3 and plain 1 remain.
    EXPECT_EQ(ListPoolRemove(&recs[2].node, &pool), nullptr);
    EXPECT_EQ(order(), "1/1");
    // Both remaining nodes are now marked: the list isn't empty, yet both walks find nothing.
    recs[1].node.flags |= LIST_NODE_SKIP;
    EXPECT_EQ(ListPoolFirst(&pool), nullptr);
    EXPECT_EQ(ListPoolLast(&pool), nullptr);
}

}  // namespace
