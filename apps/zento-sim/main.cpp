// zento-sim: headless matches between in-process devices, for soak runs, divergence checks and
// measurements. Prints one summary line on stdout (and with --leave-rate one more counting the
// departures, with --intruder one more counting the forgeries); a failed match's story goes to
// stderr.
#include <iostream>

#include "apps/zento-sim/SimOptions.h"
#include "sim/Simulator.h"

int main(int argc, char** argv) {
    zc::sim::SimulatorOptions options;
    if (auto exitCode = zc::simapp::parseSimOptions(argc, argv, options)) return *exitCode;

    options.onMatchEnd = [](const zc::sim::MatchResult& r) {
        if (!r.completed) std::cerr << "zento-sim: match " << r.index << " failed: " << r.failure << '\n';
    };
    const zc::sim::SimTotals totals = zc::sim::runSimulation(options);
    std::cout << "matches: " << totals.matches << " completed: " << totals.completed
              << " diverged: " << totals.diverged << " events: " << totals.events << std::endl;
    if (options.leaveRate > 0)
        std::cout << "left: quit " << totals.leftByQuit << " dropped " << totals.leftByDrop << " before-deal "
                  << totals.leftBeforeDeal << " rejoined " << totals.creatorRejoined << " gave-up "
                  << totals.gaveUp << std::endl;
    if (options.intruder)
        std::cout << "intruder: " << zc::sim::intruderKindName(*options.intruder)
                  << " forged: " << totals.forged << " refused: " << totals.refused
                  << " shut-out: " << totals.intrudersShutOut << std::endl;
    return totals.completed == totals.matches && totals.diverged == 0 ? 0 : 1;
}
