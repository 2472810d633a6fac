// The trick game's table note (the deal's "not every card is dealt" note and the hints that
// share its banner) beside DEAL and the player's picture: the banner covers neither them nor a
// card. The real scene "offline", drawn by the real headless backend; set ZC_TABLE_LOOKS_DIR
// to keep the PNG.
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/apps/LookShots.h"
#include "tests/trickgame/controller/TrickTable.h"
#include "trickgame/GameManager.h"

namespace zc::testing {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A world sprite's box in canvas pixels: the scene's camera shows 128 pixels to a unit.
Rect spriteBox(const GameObject& object) {
    const auto* sprite = object.getComponent<SpriteRenderer>();
    const Vec2 scale = object.transform().lossyScale();
    const Vec3 p = object.transform().position();
    const float w = sprite->size.x * scale.x * 128, h = sprite->size.y * scale.y * 128;
    return {360 + p.x * 128 - w / 2, 640 - p.y * 128 - h / 2, w, h};
}

TEST(TrickNoteLook, TheDealNoteCoversNeitherThePictureNorDealNorACard) {
    TrickTable t;
    LookShots shots(t.world(), "trick");
    ASSERT_TRUE(shots.ready()) << shots.error();
    TrickSceneRefs& s = t.game().scene;
    s.pushButton->setActive(true);
    s.dealMessage->text = GameManager::DEAL_NOTE;
    s.dealAnimator->setTrigger("move");
    t.advance(0.3f);
    GameObject& banner = *s.dealMessage->gameObject().parent();
    ASSERT_TRUE(banner.activeInHierarchy());
    const Rect note = ui::canvasRectOf(banner);

    EXPECT_FALSE(overlap(note, ui::canvasRectOf(*s.pushButton))) << "DEAL";
    EXPECT_FALSE(overlap(note, ui::canvasRectOf(s.profilePic->gameObject()))) << "the player's picture";
    for (const char* name : {"ProfileFrame", "ProfileName", "ComputerFrame", "ComputerName", "CloseButton"})
        if (GameObject* o = t.world().findObject(name)) {
            EXPECT_FALSE(overlap(note, ui::canvasRectOf(*o))) << name;
        }
    for (const GameObject* back : s.compCardContainer->children())
        if (back->getComponent<SpriteRenderer>()) {
            EXPECT_FALSE(overlap(note, spriteBox(*back))) << "a back";
        }
    shots.shoot("deal-note");
}

}  // namespace
}  // namespace zc::testing
