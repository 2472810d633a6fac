// The built-in player pictures: "avatar/0" to "avatar/11", friendly round portraits that
// differ in background, skin, hair style and colour, clothes and accessories, and
// "avatar/default", a neutral silhouette for a player without a picture.
#pragma once

#include <optional>

#include "engine/sdl/art/Artwork.h"

namespace zc::content {

using namespace sdl::art;

inline constexpr int kAvatarCount = 12;

// Null for a number outside 0..kAvatarCount-1.
std::optional<Artwork> paintAvatar(int number);
Artwork paintDefaultAvatar();

}  // namespace zc::content
