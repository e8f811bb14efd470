/*
 * Gathers two parallel samples per frame and turns them into one text line when a window closes.
 * Taking the line empties both lists, so each line covers just its own frames; a window without
 * frames prints zeros instead of dividing by zero.
 */
#include "engine/core/FrameStats.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace engine {

namespace {
struct Summary {
    double mean = 0, p95 = 0, max = 0;
};

// Reorders the caller's vector, which is harmless here because TakeLine clears it afterwards.
Summary Summarise(std::vector<double>& values) {
    if (values.empty()) return {};
    Summary s;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    // Nearest rank, rounded up, as a zero-based index: 20 values give 1999 / 100 - 1 = 18, the
    // 19th smallest; a single value gives 0.
    const std::size_t rank = (values.size() * 95 + 99) / 100 - 1;
    std::nth_element(values.begin(), values.begin() + long(rank), values.end());
    s.p95 = values[rank];
    s.max = *std::max_element(values.begin(), values.end());
    return s;
}
}  // namespace

void FrameStats::Add(double workSeconds, double cpuSeconds) {
    work.push_back(workSeconds);
    cpu.push_back(cpuSeconds);
}

std::string FrameStats::TakeLine(double windowSeconds, double networkCpuSeconds) {
    const double rate = windowSeconds > 0 ? double(work.size()) / windowSeconds : 0;
    const double network = work.empty() ? 0 : networkCpuSeconds / double(work.size());
    const Summary w = Summarise(work), c = Summarise(cpu);
    char line[320];
    std::snprintf(line, sizeof line,
                  "frame stats: %.1f frames/s, work ms mean %.3f p95 %.3f max %.3f, "
                  "cpu ms mean %.3f p95 %.3f max %.3f, network thread cpu ms per frame %.3f",
                  rate, w.mean * 1e3, w.p95 * 1e3, w.max * 1e3, c.mean * 1e3, c.p95 * 1e3,
                  c.max * 1e3, network * 1e3);
    work.clear();
    cpu.clear();
    return line;
}

}  // namespace engine
