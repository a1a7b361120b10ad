// Ours and its peer over the same work, timed in alternate passes, each pass on its own: on a
// machine that others load, the median of ours over the peer's, pass by pass, compares the two
// under the same load where two benchmarks run one after the other would not. Every other pair
// runs the peer first, so that neither always follows the other.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tqbench {

// Each iteration of `state` a pass of `ours` and one of `peer`. Reports the medians of their
// times (`<oursName>_ms`, `<peerName>_ms`) and of the passes' ratios (`ratioName`). The caller
// checks what the last passes counted.
// `beforeOurs` runs ahead of every pass of `ours`, `beforePeer` ahead of every pass of `peer`,
// both outside the time: they lay the state each pass starts from (each side its own, so that
// what the last pass of each side left is still there when the passes end).
template <class BeforeOurs, class Ours, class BeforePeer, class Peer>
void alternatePassesEachFrom(benchmark::State& state, BeforeOurs&& beforeOurs,
                             const std::string& oursName, Ours&& ours, BeforePeer&& beforePeer,
                             const std::string& peerName, Peer&& peer,
                             const std::string& ratioName) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& before, auto& pass) {
        before();
        const Clock::time_point t0 = Clock::now();
        pass();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    std::vector<double> oursMs, peerMs, ratios;
    bool peerFirst = false;
    for (auto _ : state) {
        double p = peerFirst ? timed(beforePeer, peer) : 0;
        const double o = timed(beforeOurs, ours);
        if (!peerFirst)
            p = timed(beforePeer, peer);
        peerFirst = !peerFirst;
        oursMs.push_back(o);
        peerMs.push_back(p);
        ratios.push_back(p > 0 ? o / p : 0);
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters[oursName + "_ms"] = median(oursMs);
    state.counters[peerName + "_ms"] = median(peerMs);
    state.counters[ratioName] = median(ratios);
}

// The same with one `before` ahead of every pass of either side.
template <class Before, class Ours, class Peer>
void alternatePassesFrom(benchmark::State& state, Before&& before, const std::string& oursName,
                         Ours&& ours, const std::string& peerName, Peer&& peer,
                         const std::string& ratioName) {
    alternatePassesEachFrom(state, before, oursName, ours, before, peerName, peer, ratioName);
}

template <class Ours, class Peer>
void alternatePasses(benchmark::State& state, const std::string& oursName, Ours&& ours,
                     const std::string& peerName, Peer&& peer, const std::string& ratioName) {
    alternatePassesFrom(
        state, [] {}, oursName, ours, peerName, peer, ratioName);
}

} // namespace tqbench
