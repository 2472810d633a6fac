// Sound through SDL2_mixer: every effect synthesised once at start-up, played on a pool of
// mixer channels. Without a sound device the output stays silent but still answers the
// clips' lengths, so the game behaves the same with or without sound.
#pragma once

#include <memory>

#include "engine/Audio.h"

namespace zc {
class Log;
}  // namespace zc

namespace zc::sdl {

class SoundBook;

// Opens the default sound device (initialising SDL's audio subsystem, never video) and
// synthesises every clip of the book (read only here). A missing device is logged as a
// warning and answers a silent output.
std::unique_ptr<AudioOutput> makeMixerOutput(Log& log, const SoundBook& sounds);

}  // namespace zc::sdl
