// The launcher screen: title, the five ways to play and the room-code field.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/LauncherMenu.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScene.h"
#include "scenes/UiKit.h"

namespace zc::scenes {

void buildMenuScene(World& world) {
    createPersistentObjects(world);

    makeMainCamera(world);

    GameObject* canvas = makeCanvas(world, "Canvas");
    addImage(makeFill(canvas, "Background"), "ui/table");

    const Vec2 top{0.5f, 0.0f};
    addImage(makeRect(canvas, "Logo", top, {0, 250}, {260, 260}), "ui/logo")->preserveAspect = true;
    makeText(canvas, "Title", "Zento Corvels", top, {0, 440}, {660, 110}, 84, palette::kTitle, true)->shadow = true;
    makeText(canvas, "Subtitle", "Shed your hand. Call the last card.", top, {0, 515}, {640, 50}, 30,
             palette::kMutedText);

    GameObject* menuObject = world.createObject("LauncherMenu", canvas);
    auto* menu = menuObject->addComponent<LauncherMenu>();

    const Vec2 buttonSize{520, 92};
    float y = 640;
    auto button = [&](const char* name, const char* label, Color color, void (LauncherMenu::*handler)()) {
        makeButton(canvas, name, label, top, {0, y}, buttonSize, color, [menu, handler] { (menu->*handler)(); });
        y += 112;
    };
    button("RandomMatchButton", "Random match  \xC2\xB7  250", palette::kButton, &LauncherMenu::playRandomMatch);
    button("CreateMatchButton", "Create private match", palette::kButtonAlt, &LauncherMenu::createPrivateMatch);

    auto* field = makeInputField(canvas, "RoomCodeField", "Code", top, {-170, y}, {180, 92});
    field->characterLimit = 4;
    field->contentType = ui::ContentType::IntegerNumber;
    menu->roomCodeField = field;
    makeButton(canvas, "JoinMatchButton", "Join match", top, {100, y}, {320, 92}, palette::kButtonAlt,
               [menu] { menu->joinPrivateMatch(); });
    y += 112;
    button("OfflineButton", "Trick game", palette::kButtonWarm, &LauncherMenu::playOffline);
    button("TutorialButton", "Tutorial", palette::kButtonWarm, &LauncherMenu::playTutorial);

    menu->messageText = makeText(canvas, "Message", "", top, {0, y + 10}, {640, 50}, 28, palette::kError);
}

}  // namespace zc::scenes
