// The sound records a scene gives its AudioManager when it has no mixing of its own: one
// record per sound id, each playing the clip of the same name.
#pragma once

#include <vector>

#include "platform/AudioManager.h"

namespace zc {

std::vector<Sound> defaultSounds();

}  // namespace zc
