// What the service daemons share around their work: log lines on stderr stamped with UTC time,
// and the signals that stop them.
#pragma once

#include <signal.h>

#include <string>

#include "engine/Log.h"

namespace zc::app {

// Now as "YYYY-MM-DDTHH:MM:SSZ".
std::string utcNow();

// Lines up to maxLevel on stderr as "TIME LEVEL: TEXT". The HTTP workers log too, so every line
// goes through one lock.
Log::Sink stderrSink(LogLevel maxLevel);

// SIGINT and SIGTERM: blocked in every thread from the start, a daemon waits for them with sigwait().
sigset_t stopSignals();

}  // namespace zc::app
