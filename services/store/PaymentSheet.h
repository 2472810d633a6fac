// The local store's payment sheet, drawn over the current scene with the services' sheet kit as a
// phone's store draws its own: the product, its price, "Buy" and "Cancel"; while the payment is
// out nothing can be pressed; after a failure the reason and "Close".
//
// The sheet only reports what the player did; the store decides what it means. Handlers are
// called on the World's thread during tick (from a click) or when the sheet is torn down.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zc {

class World;
class GameObject;

namespace ui {
class Button;
class Text;
}  // namespace ui

class PaymentSheet {
public:
    static constexpr const char* kName = "PaymentSheet";

    struct Handlers {
        std::function<void()> buy;
        // "Cancel" pressed, or the sheet gone with its scene before "Buy". Not after a failure.
        std::function<void()> cancel;
    };

    // nullptr when the World shows no scene to draw on.
    static std::shared_ptr<PaymentSheet> open(World& world, const std::string& title,
                                              const std::string& price, Handlers handlers);

    void showPaying();
    void showFailure(const std::string& reason);
    void close();
    bool isOpen() const { return root_ != nullptr; }

private:
    friend class PaymentSheetView;
    enum class Stage { Choosing, Paying, Failed };

    void pressBuy();
    void pressCancel();
    void goneWithScene();

    World* world_ = nullptr;
    GameObject* root_ = nullptr;
    ui::Button* buy_ = nullptr;
    ui::Button* cancel_ = nullptr;
    ui::Text* status_ = nullptr;
    Stage stage_ = Stage::Choosing;
    Handlers handlers_;
};

}  // namespace zc
