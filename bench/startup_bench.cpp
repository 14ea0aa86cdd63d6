// Start-up and memory of the real program with a window (under Xvfb when there is no display):
// the time from starting the process to its first drawn frame (the renderer's "first frame
// drawn" log line), median of ten launches, and the resident memory at the main menu and in
// level play (a scripted walk through the menus into GamePlay). Figures only; nothing is asserted.
// On a busy machine the wall time mostly tells how long the game waited for a processor: the
// main thread's own processor time up to the first frame, and its time waiting in the run queue,
// are printed beside it (from the kernel's scheduler statistics).
//
//   bench_startup_bench [--runs N] [--game PATH]
//
// --game runs another build of the game (an older one, to compare in alternating runs).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Kilobytes of a process's resident set now (VmRSS) or at its peak (VmHWM); 0 when unknown.
long statusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

// The main thread's processor time and run-queue wait so far, in milliseconds; false when the
// kernel does not tell.
bool mainThreadSchedule(pid_t pid, double& cpuMs, double& waitMs) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    unsigned long long onCpuNs = 0, waitingNs = 0;
    if (!(in >> onCpuNs >> waitingNs)) return false;
    cpuMs = double(onCpuNs) / 1e6;
    waitMs = double(waitingNs) / 1e6;
    return true;
}

// Resident kilobytes in play by kind of mapping, from /proc/PID/smaps: the main heap (most of
// what the game and the driver allocate), other anonymous maps (worker threads' heaps, large
// blocks such as the driver's shadow and frame buffers, thread stacks), shared memory (the
// window's image), the software GL driver's code and other mapped files.
struct MemorySplit {
    long heapKb = 0, otherAnonKb = 0, sharedKb = 0, driverFileKb = 0, otherFileKb = 0;
};

MemorySplit memorySplit(pid_t pid) {
    MemorySplit m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, name;
    while (std::getline(in, line)) {
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash > 0 && line.find(' ') > dash && std::isxdigit(uint8_t(line[0]))) {
            // "start-end perms offset dev inode [name]": the name, if any, follows the inode.
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i) fields >> skip;
            name.clear();
            std::getline(fields >> std::ws, name);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const long kb = std::atol(line.c_str() + 4);
        if (name == "[heap]")
            m.heapKb += kb;
        else if (name.empty() || name[0] == '[')
            m.otherAnonKb += kb;
        else if (name.rfind("/SYSV", 0) == 0 || name.rfind("/dev/shm", 0) == 0 ||
                 name.find("(deleted)") != std::string::npos)
            m.sharedKb += kb;
        else if (name.find("libLLVM") != std::string::npos || name.find("/dri/") != std::string::npos)
            m.driverFileKb += kb;
        else
            m.otherFileKb += kb;
    }
    return m;
}

struct Launch {
    double firstFrameMs = -1;                            // -1: never drawn
    double firstFrameCpuMs = -1, firstFrameWaitMs = -1;  // the main thread's, up to the first frame
    long menuKb = 0, playKb = 0, peakKb = 0;
    long playAnonKb = 0, playFileKb = 0;  // of playKb: private memory, and mapped files (libraries)
    MemorySplit split;                    // of playKb, by kind of mapping
    std::string failure;
};

// Runs the game with `script`; watches its standard error for the log line of the first frame,
// and samples its memory when the script's dumps `menuMark` and `playMark` appear (the script
// waits a little after each).
Launch launch(const char* game, const std::string& dataDir, const std::string& scriptPath, double timeoutSeconds,
              const std::string& menuMark = "", const std::string& playMark = "") {
    Launch out;
    int err[2];
    if (pipe(err) != 0) {
        out.failure = "pipe failed";
        return out;
    }
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        close(err[0]);
        close(err[1]);
        execl(game, game, "--window", "1280x720", "--no-vsync", "--ad-fill", "0", "--data-dir", dataDir.c_str(),
              "--script", scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    std::string pending;
    bool done = false;
    while (!done) {
        const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - t0).count();
        if (left <= 0) {
            out.failure = "timed out";
            kill(pid, SIGKILL);
            break;
        }
        if (!menuMark.empty() && !out.menuKb && std::filesystem::exists(menuMark)) out.menuKb = statusKb(pid, "VmRSS:");
        if (!playMark.empty() && !out.playKb && std::filesystem::exists(playMark)) {
            out.playKb = statusKb(pid, "VmRSS:");
            out.peakKb = statusKb(pid, "VmHWM:");
            out.playAnonKb = statusKb(pid, "RssAnon:");
            out.playFileKb = statusKb(pid, "RssFile:");
            out.split = memorySplit(pid);
        }
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, std::min(20, int(left * 1000) + 1)) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, size_t(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            const std::string line = pending.substr(0, eol);
            if (out.firstFrameMs < 0 && line.find("Renderer: first frame drawn") != std::string::npos) {
                out.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                double cpu = 0, wait = 0;
                if (mainThreadSchedule(pid, cpu, wait)) {
                    out.firstFrameCpuMs = cpu;
                    out.firstFrameWaitMs = wait;
                }
            }
        }
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        out.failure = "the game exited with status " + std::to_string(status);
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    const char* game = BR_GAME_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--game") && i + 1 < argc) {
            game = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--game PATH]\n", argv[0]);
            return 2;
        }
    }
    if (!eng::test::XDisplay::available()) {
        std::printf("start-up: skipped, no X server: %s\n", eng::test::XDisplay::reason().c_str());
        return 0;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("br-startup-" + std::to_string(getpid()));
    fs::create_directories(root / "data");
    const std::string quickScript = (root / "quick.txt").string(), playScript = (root / "play.txt").string();
    std::ofstream(quickScript) << "wait 0.1\nquit\n";
    // Each dump marks where memory is read, a second into the scene; a script command that fails
    // ends the run, which the output then says.
    const std::string menuMark = (root / "menu.json").string(), playMark = (root / "play.json").string();
    std::ofstream(playScript) << "until scene MainMenu 15\n"
                                 "wait 1\n"
                                 "dump " +
                                     menuMark +
                                     "\n"
                                     "wait 1\n"
                                     "press MainMenuHandler.PlayBtn\n"
                                     "until scene ModSelection 30\n"
                                     "press ModHandler.SelectMod 0\n"
                                     "until scene LevelSelection 30\n"
                                     "press LevelHandler.ChangeLevel 0\n"
                                     "until scene GamePlay 60\n"
                                     "press SatrtVideoHandler.Skip\n"
                                     "wait 3\n"
                                     "dump " +
                                     playMark +
                                     "\n"
                                     "wait 1\n"
                                     "quit\n";
    std::vector<double> first, firstCpu, firstWait;
    for (int i = 0; i < runs; ++i) {
        const Launch l = launch(game, (root / "data").string(), quickScript, 30);
        if (l.firstFrameMs >= 0) first.push_back(l.firstFrameMs);
        if (l.firstFrameCpuMs >= 0) {
            firstCpu.push_back(l.firstFrameCpuMs);
            firstWait.push_back(l.firstFrameWaitMs);
        }
        if (!l.failure.empty()) std::printf("start-up run %d: %s\n", i + 1, l.failure.c_str());
    }
    std::printf("start-up: process start to first drawn frame, median of %zu: %.1f ms (target 150 ms)\n", first.size(),
                median(first));
    if (!first.empty())
        std::printf("          fastest %.1f ms, slowest %.1f ms\n", *std::min_element(first.begin(), first.end()),
                    *std::max_element(first.begin(), first.end()));
    if (!firstCpu.empty())
        std::printf("          of it the main thread: %.1f ms on a processor, %.1f ms waiting for one (medians)\n",
                    median(firstCpu), median(firstWait));
    const Launch play = launch(game, (root / "data").string(), playScript, 120, menuMark, playMark);
    if (!play.failure.empty()) std::printf("memory run: %s\n", play.failure.c_str());
    std::printf("memory: resident at the main menu %.1f MB, in level play %.1f MB, peak %.1f MB (target 150 MB)\n",
                double(play.menuKb) / 1024.0, double(play.playKb) / 1024.0, double(play.peakKb) / 1024.0);
    std::printf("        in play: %.1f MB allocated, %.1f MB of mapped files (libraries, the driver's among them)\n",
                double(play.playAnonKb) / 1024.0, double(play.playFileKb) / 1024.0);
    const MemorySplit& m = play.split;
    std::printf(
        "        by mapping: main heap %.1f MB, other anonymous %.1f MB (threads' heaps, large blocks, stacks),\n"
        "        shared %.1f MB, GL driver's files %.1f MB, other files %.1f MB\n",
        double(m.heapKb) / 1024.0, double(m.otherAnonKb) / 1024.0, double(m.sharedKb) / 1024.0,
        double(m.driverFileKb) / 1024.0, double(m.otherFileKb) / 1024.0);
    fs::remove_all(root);
    return 0;
}
