#include "services/store/PaymentSheet.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/SheetKit.h"

namespace zc {

namespace colors = sheets::colors;

namespace {
constexpr float kWidth = 600;
constexpr float kHeight = 560;
constexpr std::size_t kShownTitleLength = 40;
}  // namespace

// Tells the sheet when its objects go, with the scene or by close().
class PaymentSheetView : public Component {
public:
    std::weak_ptr<PaymentSheet> sheet;
    void onDestroy() override {
        if (auto s = sheet.lock()) s->goneWithScene();
    }
};

std::shared_ptr<PaymentSheet> PaymentSheet::open(World& world, const std::string& title,
                                                 const std::string& price, Handlers handlers) {
    if (world.activeScene().empty()) return nullptr;
    if (GameObject* stale = world.findObject(kName)) world.destroy(stale);

    auto self = std::make_shared<PaymentSheet>();
    self->world_ = &world;
    self->handlers_ = std::move(handlers);
    const sheets::Sheet sheet = sheets::openSheet(world, kName, {kWidth, kHeight});
    self->root_ = sheet.root;
    sheet.root->addComponent<PaymentSheetView>()->sheet = self;

    sheets::makeTitle(sheet.box, "Confirm your purchase", {0, 60, kWidth - 60, 56});
    ui::Text* product =
        sheets::makePlainText(sheet.box, "Product", sheets::displayable(title, kShownTitleLength),
                              {0, 140, kWidth - 80, 50}, 34, colors::kText);
    product->bold = true;
    sheets::makePlainText(sheet.box, "Price", sheets::displayable(price, kShownTitleLength),
                          {0, 200, kWidth - 80, 50}, 34, colors::kTitle);
    self->status_ =
        sheets::makePlainText(sheet.box, "Status", "", {0, 265, kWidth - 80, 50}, 26, colors::kError);

    // The buttons hold the sheet weakly: a click on a sheet whose owner let it go does nothing.
    std::weak_ptr<PaymentSheet> weak = self;
    self->buy_ = sheets::makeButton(sheet.box, "BuyButton", "Buy", {0, 360, 400, 80}, colors::kGo, [weak] {
        if (auto s = weak.lock()) s->pressBuy();
    });
    self->cancel_ =
        sheets::makeButton(sheet.box, "CancelButton", "Cancel", {0, 460, 400, 80}, colors::kLeave, [weak] {
            if (auto s = weak.lock()) s->pressCancel();
        });
    return self;
}

void PaymentSheet::pressBuy() {
    if (stage_ != Stage::Choosing || !handlers_.buy) return;
    handlers_.buy();
}

void PaymentSheet::pressCancel() {
    const Stage was = stage_;
    if (was == Stage::Paying) return;
    close();
    if (was == Stage::Choosing && handlers_.cancel) handlers_.cancel();
}

void PaymentSheet::showPaying() {
    if (!isOpen()) return;
    stage_ = Stage::Paying;
    status_->color = colors::kMuted;
    status_->text = "Processing payment...";
    buy_->interactable = false;
    cancel_->interactable = false;
}

void PaymentSheet::showFailure(const std::string& reason) {
    if (!isOpen()) return;
    stage_ = Stage::Failed;
    status_->color = colors::kError;
    status_->text = sheets::displayable(reason, 80);
    buy_->gameObject().setActive(false);
    cancel_->interactable = true;
    sheets::labelOf(cancel_)->text = "Close";
}

void PaymentSheet::close() {
    if (!root_) return;
    GameObject* root = root_;
    root_ = nullptr;
    buy_ = cancel_ = nullptr;
    status_ = nullptr;
    world_->destroy(root);
}

void PaymentSheet::goneWithScene() {
    if (!root_) return;  // closed by us
    root_ = nullptr;
    buy_ = cancel_ = nullptr;
    status_ = nullptr;
    if (stage_ == Stage::Choosing && handlers_.cancel) handlers_.cancel();
}

}  // namespace zc
