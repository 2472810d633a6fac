// Included by the test programs that talk HTTP over loopback: like the real programs, they ignore
// SIGPIPE, so a test that drops a connection while the other side writes sees a failed write, not a
// killed test binary.
#pragma once

#include <signal.h>

namespace zc::testing {

inline const bool kBrokenPipesIgnored = [] {
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}();

}  // namespace zc::testing
