// Video recording: raw BGRA frames of the output are piped into the encoder.
// The encoder is started with an argument vector, never through a shell, and
// its death only ends the recording.
#include "video/record.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "port/config.h"
#include "port/port.h"

// Copies each presented frame back from the renderer and writes its raw pixels into a pipe that
// feeds a spawned encoder process. PortRecordFrame drives a state that only moves forward: the
// request is parsed once, Start runs at the first wanted frame, and Finish closes the pipe and
// waits for the encoder. The state is static, so a process makes at most one recording.
extern char** environ;

// RECORD_DONE also stands for a malformed request or a failed start. Nothing leaves it, so a
// failure is not retried.
enum RecordState { RECORD_UNPARSED, RECORD_ARMED, RECORD_ON, RECORD_DONE };

static RecordState sState = RECORD_UNPARSED;
static unsigned sFirst, sLast;
static char sFile[PORT_PATH_MAX];
static pid_t sPid;
static int sPipe = -1;
static int sW, sH;
static std::vector<uint8_t> sPixels;

// argv borrows encoder, file and the static size buffer, so a later call overwrites the size text
// of an earlier one. Returns the argument count without the closing null, or 0 with argv untouched
// when max is too small: the 23 arguments need room for 24.
int PortRecordArgs(const char* encoder, int w, int h, const char* file, const char** argv, int max) {
    static char size[32];
    snprintf(size, sizeof size, "%dx%d", w, h);
    const char* args[] = {encoder,    "-loglevel",   "error",    "-y",        "-f",         "rawvideo",
                          "-pix_fmt", "bgra",        "-s",       size,        "-r",         "60",
                          "-i",       "-",           "-c:v",     "prores_ks", "-profile:v", "3",
                          "-pix_fmt", "yuv422p10le", "-threads", "2",         file};
    int n = int(sizeof args / sizeof args[0]);
    if (n + 1 > max) return 0;
    for (int i = 0; i < n; i++) argv[i] = args[i];
    argv[n] = nullptr;
    return n;
}

static void Finish(bool wait) {
    // Closing the write end gives the encoder its end of input, so this has to come before the
    // wait below.
    if (sPipe >= 0) close(sPipe);
    sPipe = -1;
    if (sPid > 0 && wait) {
        // Up to 60 s for the encoder to finish its file.
        for (int i = 0; i < 6000; i++) {
            // Non-zero means that the child was collected or that waitpid failed; either way there
            // is nothing left to wait for.
            if (waitpid(sPid, nullptr, WNOHANG) != 0) break;
            struct timespec ts = {0, 10000000};
            nanosleep(&ts, nullptr);
        }
    }
    if (sPid > 0 && !wait) waitpid(sPid, nullptr, WNOHANG);
    sPid = 0;
    sState = RECORD_DONE;
}

static void Start(SDL_Renderer* renderer) {
    // Set first so that each early return below ends the recording for good.
    sState = RECORD_DONE;
    if (SDL_GetRendererOutputSize(renderer, &sW, &sH) != 0 || sW <= 0 || sH <= 0) return;
    const char* encoder = getenv("TAVRO_FFMPEG");
    if (!encoder || !*encoder) encoder = "ffmpeg";
    const char* argv[32];
    PortRecordArgs(encoder, sW, sH, sFile, argv, 32);
    int fds[2];
    if (pipe(fds) != 0) return;
    // 1 MiB of buffer lets more of a frame pass per write. A refusal just leaves the default size.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    // If the encoder inherited the write end, its own input would never reach end of file.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);  // a dying encoder must not take the game with it
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int err = posix_spawnp(&sPid, encoder, &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's read end gone, a write after the encoder's death fails instead of blocking
    // on a full pipe.
    close(fds[0]);
    if (err != 0) {
        close(fds[1]);
        sPid = 0;
        PortLog("record: %s", "ffmpeg not found");
        return;
    }
    sPipe = fds[1];
    sPixels.resize(size_t(sW) * sH * 4);
    sState = RECORD_ON;
    PortLog("record: %s", "started");
}

void PortRecordFrame(SDL_Renderer* renderer, unsigned frame) {
    if (sState == RECORD_DONE) return;
    if (sState == RECORD_UNPARSED) {
        const char* v = getenv("TAVRO_RECORD");
        if (!v) return;
        int used = 0;
        // Set before parsing so that a malformed value is not parsed again on the next frame.
        sState = RECORD_DONE;
        // %n is not counted in the result and is stored only once the colon has matched, so used >
        // 0 proves the separator was there. "100-250:out.mov" gives 100, 250 and used = 8.
        if (sscanf(v, "%u-%u:%n", &sFirst, &sLast, &used) == 2 && used > 0) {
            int n = snprintf(sFile, sizeof sFile, "%s", v + used);
            if (n >= 0 && size_t(n) < sizeof sFile)
                sState = RECORD_ARMED;
            else
                PortLog("record: the file name is too long");
        }
    }
    if (sState == RECORD_ARMED) {
        if (frame < sFirst) return;
        Start(renderer);
        if (sState != RECORD_ON) return;
    }
    int w, h;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != sW || h != sH) {
        // The encoder was told one size for the whole file.
        PortLog("record: output size changed, recording ended");
        Finish(true);
        return;
    }
    // ARGB8888 is a packed 32-bit value, which a little-endian machine stores as B, G, R, A: the
    // bgra order named to the encoder.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, sPixels.data(), sW * 4) == 0) {
        size_t left = sPixels.size();
        const uint8_t* p = sPixels.data();
        // A pipe may take only part of a frame per write. The write blocks while the pipe is full,
        // so a slow encoder slows the game rather than losing frames.
        while (left > 0) {
            ssize_t n = write(sPipe, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                PortLog("record: encoder stopped");
                Finish(false);
                return;
            }
            p += n;
            left -= size_t(n);
        }
    }
    // Tested after the write, so the last frame is included: 10-12 records three frames.
    if (frame >= sLast) {
        Finish(true);
        PortLog("record: done");
    }
}
