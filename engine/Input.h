// Pointer, back key and text input of one device for the current frame.
//
// The backend (or a test) feeds events between frames; the "this frame" flags hold for the
// whole of the next tick and are cleared at its end. Positions are screen pixels, origin at
// the top-left of the window.
#pragma once

#include <string>

#include "engine/Math.h"

namespace zc {

class Input {
public:
    // --- read by the game ---
    Vec2 pointerPosition() const { return position_; }
    bool pointerDown() const { return down_; }          // pressed this frame
    bool pointerHeld() const { return held_; }          // pressed now
    bool pointerReleased() const { return released_; }  // released this frame
    bool backPressed() const { return back_; }
    float wheel() const { return wheel_; }  // scroll steps this frame, up positive
    const std::string& textEntered() const { return text_; }
    bool backspacePressed() const { return backspace_; }
    bool enterPressed() const { return enter_; }

    // --- fed by the backend or a test ---
    void feedPointerMove(Vec2 screen) {
        position_ = screen;
        moved_ = true;
    }
    void feedPointerDown(Vec2 screen) {
        position_ = screen;
        down_ = held_ = true;
    }
    void feedPointerUp(Vec2 screen) {
        position_ = screen;
        held_ = false;
        released_ = true;
    }
    void feedBack() { back_ = true; }
    void feedWheel(float steps) { wheel_ += steps; }
    void feedText(const std::string& utf8) { text_ += utf8; }
    void feedBackspace() { backspace_ = true; }
    void feedEnter() { enter_ = true; }

    // Nothing fed for this frame and no press held.
    bool quiet() const {
        return !down_ && !held_ && !released_ && !back_ && !backspace_ && !enter_ && !moved_ && wheel_ == 0 &&
               text_.empty();
    }

    void endFrame() {
        down_ = released_ = back_ = backspace_ = enter_ = moved_ = false;
        wheel_ = 0;
        text_.clear();
    }

private:
    Vec2 position_;
    bool down_ = false, held_ = false, released_ = false, back_ = false;
    bool backspace_ = false, enter_ = false, moved_ = false;
    float wheel_ = 0;
    std::string text_;
};

}  // namespace zc
