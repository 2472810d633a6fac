// The launcher screen's controller: starts each kind of game through the play settings.
//
// It is the first, plain form of the main menu: a random match with a 250 stake, a new
// private match, joining a private match by its four-digit code, the offline trick game and
// its tutorial. The back key quits the game from here.
#pragma once

#include <optional>
#include <string>

#include "progression/GameSettings.h"

#include "engine/Component.h"

namespace zc {
namespace ui {
class InputField;
class Text;
}  // namespace ui

class LauncherMenu : public Component {
public:
    // Scene references.
    ui::InputField* roomCodeField = nullptr;
    ui::Text* messageText = nullptr;

    // Button handlers.
    void playRandomMatch();
    void createPrivateMatch();
    void joinPrivateMatch();
    void playOffline();
    void playTutorial();

    // A private match code is four digits, 1000 to 9999.
    static bool isValidRoomCode(const std::string& code);

protected:
    void update() override;

private:
    void click();
    void showMessage(const std::string& text);
    // Sets the mode (and the stake or code when given) and opens the scene.
    void start(GameMode mode, const char* scene, std::optional<int> bet = {}, std::optional<std::string> room = {});
};

}  // namespace zc
