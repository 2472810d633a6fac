// Runs many matches: on the in-process hub in virtual time, or against a room server in real
// time sped up.
//
// Matches are split over threads by index (match i on thread i mod T). Each thread has its
// own hub and plays a few of its matches at once, starting the next as one ends; threads
// share nothing but the totals. On the hub every frame is the same fixed step and the hub's
// clock moves with it, so a run replays exactly for the same seed; against a server a frame
// lasts as long as it takes, its game time being the wall time times the time scale.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "services/rooms/enet/HostPort.h"
#include "sim/SimMatch.h"

namespace zc::sim {

struct SimulatorOptions {
    int matches = 1;
    int devices = 2;
    bool privateMatch = false;
    std::uint64_t seed = 1;
    int threads = 1;
    int matchesAtOnce = 4;  // per thread
    // Absent: the in-process hub.
    std::optional<rooms::HostPort> server;
    float timeScale = 20;               // against a server
    float frameSeconds = 1.0f / 30.0f;  // game time of one frame on the hub
    double maxMatchSeconds = 3600;
    double settleSeconds = 1;  // see DivergenceWatch
    // Chance of each device leaving its match (see LeavePlan).
    double leaveRate = 0;
    // A hostile device seated in every match after the others (see Intruder).
    std::optional<IntruderKind> intruder;
    // How long the hub takes to notice a dropped connection, as a server notices a silent
    // peer only by its time-out.
    std::int64_t hubDisconnectTimeoutMs = 4000;
    // On the hub: leave out the frames in which nothing can happen on any device (see
    // World::canSkipFrame), moving every clock as those frames would have. The matches play
    // out the same either way.
    bool skipIdleFrames = true;
    // Told about every match as it ends, one call at a time, from the thread that played it.
    std::function<void(const MatchResult&)> onMatchEnd;
};

struct SimTotals {
    int matches = 0;
    int completed = 0;
    int diverged = 0;
    long long events = 0;  // events delivered, summed over every device of every match
    double gameSeconds = 0;
    // Departures, summed over the matches (see MatchResult).
    int leftByQuit = 0;
    int leftByDrop = 0;
    int leftBeforeDeal = 0;
    int creatorRejoined = 0;
    int gaveUp = 0;
    // With an intruder, summed over the matches (see MatchResult).
    long long forged = 0;
    long long refused = 0;
    int intrudersShutOut = 0;
    // Frames of the worker loops: run, and left out as idle.
    long long framesRun = 0;
    long long framesSkipped = 0;
};

// The version string the devices of one match meet under.
std::string matchVersion(std::uint64_t seed, int index);

SimTotals runSimulation(const SimulatorOptions& options);

}  // namespace zc::sim
