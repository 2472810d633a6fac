// A World with one canvas on a screen the size of the design area (so screen pixels are
// canvas pixels), and the pointer gestures a player makes.
#pragma once

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace zc::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvas = world.createObject("canvas");
        canvas->addComponent<ui::Canvas>();
    }

    // An object covering `r` of its parent (the canvas unless given), from the parent's top-left.
    GameObject* uiObject(const char* name, Rect r, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent ? parent : canvas);
        auto* rect = o->addComponent<ui::UiRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = {r.x, r.y};
        rect->sizeDelta = {r.w, r.h};
        return o;
    }
    GameObject* panel(const char* name, Rect r, GameObject* parent = nullptr) {
        GameObject* o = uiObject(name, r, parent);
        o->addComponent<ui::Image>();
        return o;
    }

    void press(Vec2 p) {
        world.input().feedPointerDown(p);
        world.tick(kFrame);
    }
    void moveTo(Vec2 p) {
        world.input().feedPointerMove(p);
        world.tick(kFrame);
    }
    void release(Vec2 p) {
        world.input().feedPointerUp(p);
        world.tick(kFrame);
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    void typeText(const std::string& utf8) {
        world.input().feedText(utf8);
        world.tick(kFrame);
    }
    bool overUi() { return ui::eventSystem(world).pointerOverUi(); }

    static constexpr float kFrame = 1.0f / 64;
    World world{1};
    GameObject* canvas;
};

}  // namespace zc::test
