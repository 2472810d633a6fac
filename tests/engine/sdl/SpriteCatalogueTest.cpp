// The engine's sprite catalogue: names reach the family they start with, and a program that
// registers again replaces rather than doubles.
#include "engine/sdl/art/SpriteCatalogue.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/FontLibrary.h"

namespace zc::sdl::art {
namespace {

class SpriteCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        std::string error;
        fonts_ = FontLibrary::open(&error);
        ASSERT_TRUE(fonts_) << error;
    }
    void TearDown() override {
        fonts_.reset();
        TTF_Quit();
    }

    // A family whose pictures are as wide as the rest of the name is long, and which paints
    // nothing for "none"; what it was asked is kept in asked_.
    FamilyPainter recorder(int height) {
        return [this, height](std::string_view rest, FontLibrary&) -> std::optional<Artwork> {
            asked_.emplace_back(rest);
            if (rest == "none") return std::nullopt;
            return Artwork{PixelCanvas(int(rest.size()) + 1, height)};
        };
    }

    std::unique_ptr<FontLibrary> fonts_;
    std::vector<std::string> asked_;
};

TEST_F(SpriteCatalogueTest, ANameReachesItsFamilyWithTheRestAfterTheFirstSlash) {
    SpriteCatalogue catalogue;
    catalogue.addFamily("card", recorder(1), {"card/a"});
    catalogue.addFamily("ui", recorder(2), {"ui/b"});
    struct Case {
        std::string name;
        bool painted;
        std::string rest;  // what the family was asked; "-" when no family was asked
        int height;
    };
    const std::vector<Case> cases{
        {"card/red/7", true, "red/7", 1},
        {"ui/coin", true, "coin", 2},
        {"card", true, "", 1},
        {"card/", true, "", 1},
        {"card/none", false, "none", 0},
        {"cards/red/7", false, "-", 0},
        {"image/1", false, "-", 0},
        {"", false, "-", 0},
        {"/card", false, "-", 0},
    };
    for (const Case& c : cases) {
        asked_.clear();
        const std::optional<Artwork> art = catalogue.paint(c.name, *fonts_);
        EXPECT_EQ(art.has_value(), c.painted) << c.name;
        if (art) {
            EXPECT_EQ(art->pixels.height(), c.height) << c.name;
        }
        EXPECT_EQ(asked_, c.rest == "-" ? std::vector<std::string>{} : std::vector<std::string>{c.rest})
            << c.name;
    }
}

TEST_F(SpriteCatalogueTest, AddingAFamilyAgainReplacesItInPlace) {
    SpriteCatalogue catalogue;
    EXPECT_TRUE(catalogue.names().empty());
    EXPECT_EQ(catalogue.paint("card/back", *fonts_), std::nullopt) << "an empty catalogue paints nothing";
    EXPECT_EQ(catalogue.pictureFallback(), "");
    EXPECT_EQ(catalogue.windowIcon(), "");

    catalogue.addFamily("card", recorder(1), {"card/a", "card/b"});
    catalogue.addFamily("ui", recorder(2), {"ui/c"});
    catalogue.addFamily("card", recorder(3), {"card/d"});
    EXPECT_EQ(catalogue.names(), (std::vector<std::string>{"card/d", "ui/c"}));
    const std::optional<Artwork> art = catalogue.paint("card/a", *fonts_);
    ASSERT_TRUE(art);
    EXPECT_EQ(art->pixels.height(), 3) << "the newer painter answers";
}

}  // namespace
}  // namespace zc::sdl::art
