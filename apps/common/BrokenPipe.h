// A write to a socket whose peer has gone raises SIGPIPE, and its default action ends the whole
// process. The HTTP library writes without MSG_NOSIGNAL, so a client that hangs up while its
// answer is being written (or a service that closes a kept-alive connection under the game's
// client) would kill the program; with the signal ignored that write just fails, and the library
// handles the error as the lost connection it is.
#pragma once

#include <signal.h>

namespace zc::app {

inline void ignoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace zc::app
