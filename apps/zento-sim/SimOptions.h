// The flags of zento-sim, parsed and checked.
#pragma once

#include <optional>

#include "sim/Simulator.h"

namespace zc::simapp {

// Answers the exit code when the program should stop now (help: 0, a bad flag: 2, with the
// message already printed), or nothing to go on with out filled in.
std::optional<int> parseSimOptions(int argc, char** argv, sim::SimulatorOptions& out);

}  // namespace zc::simapp
