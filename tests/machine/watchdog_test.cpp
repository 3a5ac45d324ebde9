// The watchdog: its period switch, and samples of a busy main thread taken in
// a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "machine/fault.h"
#include "child_process.h"
#include "port/config.h"
#include "port/port.h"
#include "temp_dir.h"

namespace {

TEST(Watchdog, Period) {
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {{"0", 3}, {"10", 10}, {"1", 1}, {"", 3}, {"-4", 3}, {"fast", 3}, {"2s", 2}};
    for (const Case& c : cases) EXPECT_EQ(PortWatchdogPeriod(c.text), c.seconds) << '"' << c.text << '"';
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

// Starts the watchdog with a 1-second period in a child that then runs body
// forever; waits until the log holds `samples` samples and the child has
// logged `afterLast` after the last one.
ChildResult WatchChild(const TempDir& dir, const char* body, int samples, const char* afterLast) {
    ChildOptions o = SelfTestOptions(std::string("WatchdogChild.") + body);
    o.env = {{"VL_CHILD_DIR", dir.path}, {"TAVRO_WATCHDOG", "1"}};
    o.timeoutSeconds = 60;
    // The busy child writes megabytes a second: read only what is new.
    std::ifstream in;
    std::string pending;
    int seen = 0;
    bool after = false;
    o.doneWhen = [&] {
        if (!in.is_open()) in.open(dir.File("tavro.log"), std::ios::binary);
        if (!in.is_open()) return false;
        in.clear();
        char buf[1 << 16];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) pending.append(buf, size_t(in.gcount()));
        size_t end = pending.rfind('\n');
        if (end == std::string::npos) return false;
        for (const std::string& line : Lines(WithoutLogTimes(pending.substr(0, end + 1)))) {
            if (line.rfind("watchdog: eip=", 0) == 0) {
                seen++;
                after = false;
            } else if (seen >= samples && line.rfind(afterLast, 0) == 0) {
                after = true;
            }
        }
        pending.erase(0, end + 1);
        return seen >= samples && after;
    };
    return RunChild("/proc/self/exe", o);
}

void StartWatchdog() {
    PortConfigSetDataPath(ChildDataDir());
    PortLog("child up");
    PortWatchdogStart();
}

CHILD_BODY(WatchdogChild, LogForever) {
    StartWatchdog();
    for (unsigned i = 0;; i++) PortLog("busy %u", i);
}

TEST(Watchdog, SamplesAMainThreadBusyInTheLog) {
    TempDir dir;
    // A "busy" line after the third sample: the main thread is still running.
    ChildResult r = WatchChild(dir, "LogForever", 3, "busy ");
    EXPECT_FALSE(r.timedOut) << dir.Read("tavro.log").substr(0, 4000);
}

volatile bool sSpin = true;

[[gnu::noinline]] void Nest(int depth) {
    if (depth == 0) {
        while (sSpin) {
        }
        return;
    }
    Nest(depth - 1);
    asm volatile("");
}

CHILD_BODY(WatchdogChild, DeepChain) {
    StartWatchdog();
    Nest(40);
}

TEST(Watchdog, DeepChainLogs24ReturnAddresses) {
    TempDir dir;
    ChildResult r = WatchChild(dir, "DeepChain", 2, "watchdog:   ");
    ASSERT_FALSE(r.timedOut);
    std::vector<std::string> lines = Lines(WithoutLogTimes(dir.Read("tavro.log")));
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("watchdog: eip=", 0) != 0) first++;
    ASSERT_LT(first, lines.size());
    size_t n = 0;
    while (first + 1 + n < lines.size() && lines[first + 1 + n].rfind("watchdog:   ", 0) == 0) n++;
    EXPECT_EQ(n, 24u);
    ASSERT_LT(first + 1 + n, lines.size());
    EXPECT_EQ(lines[first + 1 + n].rfind("watchdog: eip=", 0), 0u);
}

}  // namespace
