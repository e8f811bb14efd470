// Load benchmark: the real farhollow-server with the world "Map1", and one process that drives
// N protocol-level bots over ENet. Per step of N it reports the server's own frame figures
// (frames/s, thread CPU and wall work per frame: mean, p95, max; the CPU its network thread
// spends per frame, "net ms"), the bytes and messages the server sent to each client per second,
// the join times, the server's resident memory (now and its peak) and whether every bot stayed
// connected.
//   load_bench [--steps 50,100,...] [--measure SECONDS] [--join-rate BOTS_PER_S] [--threads N]
//
// Measured (build/bench, Release; 15 cores shared with other builds, load average about 30, so
// the server's thread was often not running: wall work exceeds cpu work). Defaults otherwise:
// 5 joins/s, 10 s per step, 4 bot threads. cpu and work ms are mean/p95/max per frame.
//   before (receives allocating per message, behaviours looking up their identity per call):
//    bots  fps   cpu ms             work ms            B/client/s  msg/client/s  connected
//     100  58.7   2.45  3.18  4.03   2.70  5.18  9.59    4985       134.7        all
//     200  59.0   5.67  7.48 10.35   7.06 11.19 21.30    9997       270.2        all
//     350  58.1   9.17 13.19 18.51  12.28 18.52 24.31   15869       428.9        all
//     500  41.9  16.21 29.77 47.91  21.76 44.58 98.64   21850       590.5        all
//   after:
//     100  59.0   2.16  2.80  3.51   2.25  3.04  8.56    4622       124.9        all
//     200  58.8   4.75  6.61 10.03   5.90 10.42 17.65    9506       256.9        all
//     350  51.7  11.81 19.03 37.08  16.37 31.98 92.82   16021       433.0        all
//     500  35.7  22.15 39.42 53.24  26.88 51.77 84.96   22205       600.1        all
// The goal (500 bots at 60 frames/s, p95 under 8.3 ms) is not met. At 500 bots the time goes
// to the kernel's UDP sends (one datagram per peer and frame, about a quarter), the physics
// step moving every character's colliders and trigger volume (about a quarter: re-querying
// the trigger's neighbours as it moves), and receiving and relaying poses (about a third; each
// client hears about 1.2 poses per second from every other bot, all near the spawn points).
// Later, with 336 objects and 763 components on every character (its own screens, slots and
// held models), `load_bench --steps 100,300,500 --measure 10 --join-rate 5 --threads 4`, load
// average 30 to 60:
//   before (every phase walked every component of the world, most of them inactive or idle;
//   every pose walked the character's whole tree):
//    bots  fps   cpu ms mean/p95/max   MiB   connected
//     100  59.6   3.84   5.99   7.84    93   all
//     300  49.6  19.07  25.40  29.77   206   all
//     500   8.5 120.54 150.86 187.73   323   all
//   after (the phases walk only components that are started, enabled, active and have the
//   callback; a move skips the parts of the tree that are out of date already and hold no
//   watched object):
//     100  59.6   1.75   3.03   4.50    93   all
//     300  59.6   6.15   8.47  16.04   206   all
//     500  58.7  12.15  16.91  24.63   320   all
//   again, load average 12 to 17:
//     100  59.1   1.33   1.92   2.43    93   all
//     300  59.6   5.11   6.92   9.65   206   all
//     500  58.4  11.11  15.94  21.18   320   all
// The goal is not met yet. At 300 and 500 bots about 30 % of the time is the kernel's UDP sends
// over the loopback (one datagram per peer and frame; the receiving side is counted to the
// server too), 25 to 30 % the physics of the moving characters (refitting their volumes in the
// broad phase, re-querying the pickup trigger's neighbours, and finding the colliders of each
// moved object), and a sixth relaying poses.
// Each client hears the bots near its spawn point, so the messages grow with the square of
// the bots in one area (137, 392 and 612 a second per client).
// Later, back to back on one build, load average about 10 (the second run beside a test build):
//   before (a moved object searched its components for colliders; a collider refitted its
//   broad phase box, and re-queried its neighbours, at about every pose):
//    bots  fps   cpu ms mean/p95/max   MiB   connected
//     100  59.6   1.73   2.42   3.35    93   all
//     300  59.6   6.10   8.53  11.38   206   all
//     500  59.5  11.17  15.65  21.77   320   all
//   after (each object's colliders kept at hand; the slack of a collider's box grows with its
//   last step, so a running character refits every few poses; connections found by hash, not
//   through two ordered maps per message):
//     100  59.6   1.47   2.17   3.12    93   all
//     300  59.2   4.82   6.59  10.18   206   all
//     500  59.6   7.19   9.24  14.20   320   all
// The 500-bot figure is now 4.9 times the 100-bot one; the p95 at 500 bots is still above
// 8.3 ms. What remains at 300 bots: the kernel's UDP sends, the trigger re-tests of the moving
// characters and their broad phase neighbour queries, and relaying poses.
// Later, the send side, back to back on one build (the old and the new server in turn, three
// times), load average 10 to 44. Medians of the three runs' figures; msg/c/s is what each
// client heard (it follows how the bots crowd), and the last column each run's cpu mean:
//   before (each message looked up each recipient's connection and ENet peer in hash maps and
//   framed its length again; the viewer grid was rebuilt every frame; every connection's unsent
//   data was asked for every frame):
//    bots  fps   cpu ms mean/p95/max   msg/c/s   cpu mean of each run
//     100  59.6   1.66   2.14   2.93    129      1.66  1.75  1.35
//     300  59.5   5.37   6.98   9.80    390      6.43  5.37  4.94
//     500  59.6   9.22  12.75  19.30    624      9.48  7.88  9.22
//   after (a message is framed once and its bytes appended to each peer's packet; the relay
//   reaches its viewers by their place in the server's table and the transport's peer slots;
//   only peers with messages are flushed; the grid keeps its entries between frames; only
//   peers given data to acknowledge are asked for their unsent data):
//     100  59.5   1.48   1.94   2.65    128      1.48  1.51  1.29
//     300  59.7   4.25   5.67   7.35    379      4.94  4.25  3.71
//     500  59.5   7.39  10.01  14.09    625      7.61  7.39  7.05
// The 500-bot figure is 5.0 times the 100-bot one; the p95 at 500 bots is still above 8.3 ms.
// By self time at 500 bots the send path per (message, recipient) fell from about a fifth of
// the frame (packing 6 %, the server's send loop 6 %, the transport's send 4 %, flushing, the
// unsent checks and the grid query 5 %) to about 4 %. What remains of it: the kernel's UDP
// sends (still one datagram per peer and frame; the only others are ENet's acknowledgements of
// the bots' pings), ENet copying each packet, and bringing the viewer grid up to date (3 %:
// reading every character's state once a frame, most of it cache misses).
// Later, `load_bench --steps 100,300,500 --measure 10 --join-rate 5 --threads 4`, one build
// folder; load average 11 before, 16 to 18 after (work far above cpu shows the thread waiting):
//   before (every moving collider tested every neighbour in its list, half of them on layers
//   that never meet; the broadphase walked both trees for each moved box to feed a pair cache
//   nobody reads; the moved objects came in a new list each step):
//    bots  fps   cpu ms mean/p95/max   work ms mean/p95/max
//     100  59.6   1.35   1.81   2.50    1.36   1.83   2.50
//     300  59.6   4.98   6.76   8.99    4.99   6.80   9.00
//     500  59.6  10.00  13.72  19.42   10.06  13.88  19.42
//   after (neighbour lists hold only pairs that may touch; a tested pair keeps how far its
//   colliders may move before its answer could change, so a move tests only the pairs it has
//   used up; no pair search in the broadphase; kept lists for moved objects and connections;
//   held queries and handshakes looked at only where there are some), two runs:
//     100  59.1   1.86   2.43   3.35    1.89   2.46   5.79
//     300  59.6   6.46   7.93  10.07    6.52   8.05  11.11
//     500  59.6   7.87  10.16  12.88    8.00  10.83  16.80
//     100  59.0   1.28   1.70   2.32    1.31   1.79   5.33
//     300  59.0   4.94   6.72   9.69    5.79  10.22  20.04
//     500  58.7   9.45  13.25  17.63   10.35  15.42  21.66
// The machine's noise is larger than the change in these figures. The server's profile at 500
// bots (perf, share of the server thread) shows it: the physics step fell from 19 % to 15 %,
// the trigger pass from 7 % to 2 %, the broadphase's pair search (3.5 %) is gone and the walks
// of the ordered connection map fell from 1 % to 0.5 % (what is left is the send path's
// overflow check). What remains of the physics is the neighbour queries of colliders leaving
// their boxes (6 %); the allocations left per frame are the transport's packets.
// Both sides together, the quiet machine (load average 1), one run:
//     100  59.4   1.74   2.31   2.79    94 MiB   all
//     300  59.5   5.45   6.80   8.65   208 MiB   all
//     500  59.6   8.89  11.54  14.62   323 MiB   all
// The 500-bot figure is 5.1 times the 100-bot one; its p95 is still above 8.3 ms.
// Later, the ENet host on its own network thread: the game thread hands each frame's sends and
// closes over in one batch and takes what arrived; ENet's packet building, the UDP sends and
// receives, its pings and time-outs run beside the frame. Same command line, one build folder,
// the old and the new server in turn, three runs each, load average 6 to 15; medians. cpu ms is
// the game thread's work per frame (the frame budget), net ms the network thread's CPU per frame:
//   before (ENet served inside the frame):
//    bots  fps   cpu ms mean/p95/max   net ms   connected
//     100  59.4   1.43   1.89   2.57     -      all
//     300  59.6   5.19   6.40   8.65     -      all
//     500  59.6   9.37  11.84  15.41     -      all
//   after:
//     100  59.6   0.62   0.87   1.19    1.31    all
//     300  59.6   1.90   2.74   3.85    3.98    all
//     500  59.6   3.37   5.03   7.14    6.18    all
//   then, the network thread serving the host at most every 2 ms while datagrams keep coming
//   (three runs, load average 6 to 10; one run of the step before it beside them had 4.27 6.05
//   8.58 and 7.54 net ms at 500 bots):
//     100  59.4   0.71   0.98   1.42    1.46    all
//     300  59.4   2.39   3.49   4.53    3.96    all
//     500  59.5   4.30   5.99   8.19    6.08    all
// The goal is met on the game thread: at 500 bots its p95 is 5 to 6 ms, under half the frame
// budget, at 59.5 frames/s with no bot dropped, and the 500-bot figure is 5.4 to 6.1 times the
// 100-bot one. The network thread spends about what the frame saved and a little more (its own
// waking and hand-overs): both together are about 10 ms of CPU per frame at 500 bots, on two
// cores. The game thread's profile at 500 bots (perf, self time) holds no ENet and no UDP sends
// any more (the kernel is 2 %): the physics of the moving characters is about 35 % (the
// broadphase 8 %, neighbour queries 9 %, trigger re-tests 6 %, the watched-object lookup 5 %,
// syncing transforms 4 %), relaying poses about 28 % (finding the viewers 12 %, the identity
// look-ups 7 %, the send loop 3.5 %, handling the messages 5 %), the phase walk 9 % and the
// transport's appends 6 %. The network thread's time is 70 % kernel (the UDP sends over the
// loopback, with their delivery to the bots' sockets), 19 % ENet's packet copies and
// allocations, 11 % ENet itself.
// Beside it, measured without the network thread, the game thread's own work, the old and the new
// server in turn on one build folder, four times, load average 6 to 11 (rising over the runs); cpu
// ms mean/p95/max per frame, one column per run, and the medians of the four:
//   before (a moving collider's box had the same slack on every side, so a steady walk refitted
//   it every four poses, and a solid collider looked for its trigger neighbours through the
//   whole broadphase; a frame without a fixed step left its moves to the next step; server
//   copies ran Update and LateUpdate calls with no work there, each asking for its world or its
//   identity):
//    bots  run 1             run 2             run 3             run 4             median
//     100  1.58  2.06  2.56  1.63  2.12  3.40  1.67  2.10  2.95  1.26  1.87  2.63  1.61  2.08
//     300  4.56  6.08  8.72  4.92  6.33  7.56  5.65  6.98  8.60  5.33  6.61  8.63  5.13  6.47
//     500  9.36 12.19 18.16  9.52 11.89 13.92  9.95 12.55 14.90  8.55 11.28 14.52  9.44 12.04
//   after (the box reaches ahead along the last step and only a little to the sides and behind;
//   solid colliders query a tree of the triggers' boxes alone; each frame's moves are brought in
//   at its end; server copies leave the phases they have no work in and keep their world at
//   hand; the phase walk and the viewer update fetch their objects a few places ahead; runs 3
//   and 4 also with the worn-cloth upkeep and the pose history asking less):
//     100  1.31  1.94  2.50  1.41  1.86  2.21  1.64  2.11  2.62  1.53  1.99  2.88  1.47  1.97
//     300  4.70  5.72  7.93  4.68  5.91  8.46  5.08  6.05  7.39  4.86  6.10  8.46  4.78  5.98
//     500  7.71  9.65 12.87  8.01  9.81 13.25  9.96 11.61 14.24  9.51 11.68 14.72  8.76 10.71
// Counted per frame over 1,500 frames at 500 bots (before): the heaviest 5 % of frames receive
// and relay as many poses as the middle half (85 against 83; 5,050 against 5,220 recipients),
// carry a third more collider moves and refits (44 against 34 refits: a fixed step after a
// frame without one, 50 steps a second against 60 frames) and spend three times as long
// receiving and handling the same messages (7.2 ms against 2.4; split in a later count, the
// transport's poll 2.2 against 0.9 and the handlers 3.8 against 1.3, while the relays' sends
// and the viewer update inside the handlers stay level). So the p95 comes from the cost per message
// on the receiving side, not from more work; of the game's own work only the moves were bunched,
// and they are now spread. Refits fell from 33 to 15 a frame and pair tests from 840 to 550. By the
// profile at 500 bots, the broadphase queries fell from 6 % to 3.7 % of the thread, the phase
// walk's own time from 2.8 % to 1.5 %, the viewer update from 4.2 % to 2.8 %, and the inventory's
// and the building aim's frame calls (1 % each) are gone. Without the network thread the 500-bot
// p95 stayed above 8.3 ms, and the 500-bot mean was 6.0 times the 100-bot one.
// Both together, the quiet machine (load average 1), one run:
//    bots  fps   cpu ms mean/p95/max   net ms   MiB   connected
//     100  59.5   0.52   0.71   0.94    1.34     95   all
//     300  59.5   1.54   2.13   2.89    3.59    212   all
//     500  59.5   2.63   3.55   4.59    5.03    331   all
// The goal is met: at 500 moving bots the game thread's p95 is 3.6 ms, under half the frame
// budget, and the 500-bot figure is 5.1 times the 100-bot one.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/load/BotThreads.hpp"
#include "bench/load/LoadBot.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/world/tables/GameTables.hpp"
#include "tests/e2e/ProgramProcess.hpp"

namespace {
using namespace std::chrono;

struct Options {
    std::vector<int> steps{50, 100, 200, 350, 500, 750};
    double measureSeconds = 10;
    double joinRate = 5;  // bots per second; a wave (25 or more) tests the join itself
    int threads = 4;
    double joinTimeout = 60;
};

// One "frame stats" line of the server.
struct ServerFigures {
    double fps = 0, workMean = 0, workP95 = 0, workMax = 0, cpuMean = 0, cpuP95 = 0, cpuMax = 0;
    double networkCpu = 0;  // the network thread's, per frame (0 from a server without one)
};

std::vector<ServerFigures> FrameLines(const std::string& output) {
    std::vector<ServerFigures> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("frame stats: ");
        if (at == std::string::npos) continue;
        ServerFigures f;
        if (std::sscanf(line.c_str() + at,
                        "frame stats: %lf frames/s, work ms mean %lf p95 %lf max %lf, "
                        "cpu ms mean %lf p95 %lf max %lf, network thread cpu ms per frame %lf",
                        &f.fps, &f.workMean, &f.workP95, &f.workMax, &f.cpuMean, &f.cpuP95,
                        &f.cpuMax, &f.networkCpu) >= 7)
            lines.push_back(f);
    }
    return lines;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (a == "--steps") {
            options.steps.clear();
            std::istringstream in(value);
            for (std::string n; std::getline(in, n, ',');) options.steps.push_back(std::stoi(n));
        } else if (a == "--measure") {
            options.measureSeconds = std::stod(value);
        } else if (a == "--join-rate") {
            options.joinRate = std::stod(value);
        } else if (a == "--threads") {
            options.threads = std::stoi(value);
        } else {
            return false;
        }
    }
    return !options.steps.empty() && std::is_sorted(options.steps.begin(), options.steps.end());
}

std::uint16_t ListeningPort(const std::string& output) {
    const std::string marker = "listening on port ";
    const auto at = output.find(marker);
    return at == std::string::npos
               ? 0
               : static_cast<std::uint16_t>(std::stoi(output.substr(at + marker.size())));
}

// The server's resident memory and its peak so far, in MiB, from the kernel's process status.
std::pair<double, double> ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    double resident = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) resident = std::stod(line.substr(6)) / 1024;
        if (line.starts_with("VmHWM:")) peak = std::stod(line.substr(6)) / 1024;
    }
    return {resident, peak};
}

double Seconds(steady_clock::duration d) {
    return duration<double>(d).count();
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: load_bench [--steps 50,100,...] [--measure SECONDS] "
                     "[--join-rate BOTS_PER_S] [--threads N]\n");
        return 2;
    }
    const std::filesystem::path data = std::filesystem::path(FH_SOURCE_DIR) / "data";
    LoadBotSettings settings;
    settings.buildVersion = game::kBuildVersion;
    settings.dataHash = game::GameTables::Load(data / "tables")->ContentHashHex();

    const auto logFile = std::filesystem::temp_directory_path() /
                         ("load_bench_server_" + std::to_string(::getpid()) + ".log");
    const int most = options.steps.back();
    ProgramProcess server(
        {FH_SERVER_BINARY, "--data", data.string(), "--address", "127.0.0.1", "--port", "0",
         "--dev-tokens", "--frame-stats", "1", "--max-connections", std::to_string(most + 16)},
        logFile);
    if (!server.WaitFor("listening on port", seconds(120))) {
        std::fprintf(stderr, "the server did not start:\n%s\n", server.Output().c_str());
        return 1;
    }
    settings.port = ListeningPort(server.Output());
    std::printf("server log: %s\n", logFile.c_str());
    std::printf("%5s | %6s | %-20s | %-20s | %6s | %9s %8s | %-13s | %-11s | %s\n", "bots", "fps",
                "cpu ms mean/p95/max", "work ms mean/p95/max", "net ms", "B/client/s", "msg/c/s",
                "join s mean/max", "MiB rss/peak", "connected");

    BotThreads threads(options.threads, 60);
    int added = 0;
    for (const int target : options.steps) {
        // Join the new bots at the chosen pace, then wait until all of them play.
        const auto joinStart = steady_clock::now();
        for (int n = added; n < target; ++n) {
            std::this_thread::sleep_until(joinStart +
                                          duration_cast<steady_clock::duration>(
                                              duration<double>((n - added) / options.joinRate)));
            threads.Add(std::make_unique<LoadBot>(settings, n + 1));
        }
        added = target;
        const auto joinDeadline = steady_clock::now() + duration<double>(options.joinTimeout);
        auto bots = threads.Bots();
        while (steady_clock::now() < joinDeadline &&
               std::any_of(bots.begin(), bots.end(),
                           [](const LoadBot* b) { return !b->Playing() && !b->Dropped(); }))
            std::this_thread::sleep_for(milliseconds(100));

        // Measure the steady state.
        std::this_thread::sleep_for(seconds(2));
        const std::size_t linesBefore = FrameLines(server.Output()).size();
        std::uint64_t bytesBefore = 0, messagesBefore = 0;
        for (const LoadBot* b : bots) bytesBefore += b->ReceivedBytes();
        for (const LoadBot* b : bots) messagesBefore += b->ReceivedMessages();
        const auto measureStart = steady_clock::now();
        std::this_thread::sleep_for(duration<double>(options.measureSeconds));
        const double window = Seconds(steady_clock::now() - measureStart);
        std::uint64_t bytes = 0, messages = 0;
        for (const LoadBot* b : bots) bytes += b->ReceivedBytes();
        for (const LoadBot* b : bots) messages += b->ReceivedMessages();
        const auto lines = FrameLines(server.Output());

        ServerFigures f;
        int count = 0;
        for (std::size_t i = linesBefore; i < lines.size(); ++i, ++count) {
            f.fps += lines[i].fps;
            f.cpuMean += lines[i].cpuMean;
            f.cpuP95 += lines[i].cpuP95;  // mean of the per-second 95th percentiles
            f.cpuMax = std::max(f.cpuMax, lines[i].cpuMax);
            f.workMean += lines[i].workMean;
            f.workP95 += lines[i].workP95;
            f.workMax = std::max(f.workMax, lines[i].workMax);
            f.networkCpu += lines[i].networkCpu;
        }
        if (count > 0) {
            f.fps /= count;
            f.cpuMean /= count;
            f.cpuP95 /= count;
            f.workMean /= count;
            f.workP95 /= count;
            f.networkCpu /= count;
        }
        int playing = 0, dropped = 0;
        double joinSum = 0, joinMax = 0;
        for (const LoadBot* b : bots) {
            if (b->Playing()) ++playing;
            if (b->Dropped()) ++dropped;
            if (b->JoinSeconds() >= 0) {
                joinSum += b->JoinSeconds();
                joinMax = std::max(joinMax, b->JoinSeconds());
            }
        }
        const int joined = static_cast<int>(std::count_if(
            bots.begin(), bots.end(), [](const LoadBot* b) { return b->JoinSeconds() >= 0; }));
        const double perClient = double(target) * window;
        const auto [resident, peak] = ResidentMiB(server.Pid());
        std::printf(
            "%5d | %6.1f | %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f | %6.2f | %10.0f %8.1f | "
            "%5.2f %6.2f | %5.0f %5.0f | %s (%d playing, %d dropped, %d never joined)%s\n",
            target, f.fps, f.cpuMean, f.cpuP95, f.cpuMax, f.workMean, f.workP95, f.workMax,
            f.networkCpu, double(bytes - bytesBefore) / perClient,
            double(messages - messagesBefore) / perClient, joined ? joinSum / joined : 0.0, joinMax,
            resident, peak, playing == target ? "all" : "NOT ALL", playing, dropped,
            target - joined, threads.SlowestFrame() > 1.0 / 60 ? " [bot threads behind]" : "");
        std::fflush(stdout);
    }
    server.Stop();
    return 0;
}
