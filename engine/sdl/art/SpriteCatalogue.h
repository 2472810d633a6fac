// Every picture drawn from a sprite name is painted by code on first use; there are no image
// files. The engine knows no names of its own: a program fills a catalogue with the game's
// families of sprites at start (a family is the part of a name before the first '/', "card" in
// "card/red/7") and hands it to the backend (VideoOptions::assets), whose renderer asks it for a
// name's pixels. "image/<n>" stays the renderer's own: a downloaded picture (World::images()).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/Artwork.h"

namespace zc::sdl::art {

// Paints the sprite named by the rest of the name after "<family>/" ("red/7" for "card/red/7",
// empty for a bare "card"); null when the rest names none of the family's sprites.
using FamilyPainter = std::function<std::optional<Artwork>(std::string_view rest, FontLibrary& fonts)>;

class SpriteCatalogue {
public:
    // Adds a family, or replaces the one of that name (so registering twice is harmless).
    // `names` lists its sprites in full, in the order warm-up and the art sheet use.
    void addFamily(std::string family, FamilyPainter paint, std::vector<std::string> names);
    // The sprite drawn for a picture that is missing or does not decode; empty: nothing.
    void setPictureFallback(std::string name) { pictureFallback_ = std::move(name); }
    // The sprite shown, small, as the window's icon; empty: no icon.
    void setWindowIcon(std::string name) { windowIcon_ = std::move(name); }

    // Null for a name no family paints.
    std::optional<Artwork> paint(std::string_view name, FontLibrary& fonts) const;
    // Every registered sprite name, family by family in registration order.
    std::vector<std::string> names() const;
    const std::string& pictureFallback() const { return pictureFallback_; }
    const std::string& windowIcon() const { return windowIcon_; }

private:
    struct Family {
        std::string name;
        FamilyPainter paint;
        std::vector<std::string> names;
    };
    std::vector<Family> families_;
    std::string pictureFallback_;
    std::string windowIcon_;
};

}  // namespace zc::sdl::art
