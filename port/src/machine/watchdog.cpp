// Watchdog: a thread that samples where the main thread runs, so that a hang
// can be located. The main thread's signal handler only captures the sample;
// the watchdog logs it from its own thread after the main thread has resumed,
// so a main thread stopped inside the log or the allocator cannot deadlock it.
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "machine/fault.h"
#include "port/port.h"

namespace {

struct Sample {
    uint64_t rip;
    int count;
    uint64_t chain[24];
};

}  // namespace

static constexpr int kSampleSignal = SIGURG;  // ignored by default: a late one is harmless
static constexpr int kChainMax = 24;

static pthread_t sMainThread;
static sem_t sSampleReady;
static std::atomic<uint32_t> sRequest{0};
static std::atomic<uint32_t> sAnswer{0};
static Sample sSample;
static int sPeriod;

int PortWatchdogPeriod(const char* text) {
    char* end;
    long v = strtol(text ? text : "", &end, 10);
    if (!text || end == text || v <= 0) return 3;
    return v > 86400 ? 86400 : int(v);
}

static void OnSample(int, siginfo_t*, void* ctx) {
    uint32_t id = sRequest.load(std::memory_order_acquire);
    if (id == sAnswer.load(std::memory_order_relaxed)) return;  // not asked for
    int saved = errno;
    const greg_t* g = static_cast<ucontext_t*>(ctx)->uc_mcontext.gregs;
    sSample.rip = uint64_t(g[REG_RIP]);
    sSample.count = PortWalkFrames(uint64_t(g[REG_RBP]), sSample.chain, kChainMax);
    sAnswer.store(id, std::memory_order_release);
    sem_post(&sSampleReady);
    errno = saved;
}

static void SleepSeconds(int seconds) {
    timespec t = {seconds, 0};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static void* Watch(void*) {
    for (;;) {
        SleepSeconds(sPeriod);
        while (sem_trywait(&sSampleReady) == 0) {
        }
        uint32_t id = sRequest.load() + 1;
        sRequest.store(id, std::memory_order_release);
        if (pthread_kill(sMainThread, kSampleSignal) != 0) return nullptr;

        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 2;
        int r;
        while ((r = sem_timedwait(&sSampleReady, &deadline)) != 0 && errno == EINTR) {
        }
        // No answer (signals blocked, or a stale one): skip this sample.
        if (r != 0 || sAnswer.load(std::memory_order_acquire) != id) continue;

        Sample s = sSample;
        PortLog("watchdog: eip=%08lx", (unsigned long)s.rip);
        for (int i = 0; i < s.count; i++) PortLog("watchdog:   %08lx", (unsigned long)s.chain[i]);
    }
}

void PortWatchdogStart() {
    const char* text = getenv("TAVRO_WATCHDOG");
    if (!text) return;
    sPeriod = PortWatchdogPeriod(text);
    sMainThread = pthread_self();
    sem_init(&sSampleReady, 0, 0);

    struct sigaction sa = {};
    sa.sa_sigaction = OnSample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(kSampleSignal, &sa, nullptr);

    // The watchdog never takes the sample signal itself.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, kSampleSignal);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Watch, nullptr) == 0) pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
