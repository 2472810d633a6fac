/*
 * Runs the coin shop of one scene: it labels the packs with their price and XP, vets a purchase
 * before the store is asked, and passes paid purchases on to be credited. The connection belongs
 * to the World's StoreSession, not to the shop, so a shop that starts with the session already
 * open only fills in its labels. ProcessPurchase and OnPurchaseFailed work from the World they are
 * given and touch none of the shop's labels.
 */
#include "monetisation/MonetizeManager.h"

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "monetisation/PurchaseCredits.h"
#include "monetisation/StoreSession.h"
#include "platform/AudioManager.h"
#include "progression/CoinFormat.h"
#include "progression/LeaderBoardManager.h"
#include "services/SheetKit.h"

namespace zc {

MonetizeManager* MonetizeManager::Instance(World& world) {
    MonetizeManager* live = world.instance<MonetizeManager>();
    return live && !live->isDestroyed() ? live : nullptr;
}

void MonetizeManager::awake() {
    // The first live shop keeps the slot. A destroyed one that still holds it counts as none, so a
    // new scene's shop can take over.
    if (!Instance(world())) world().setInstance<MonetizeManager>(this);
}

void MonetizeManager::start() {
    StoreSession& session = StoreSession::of(world());
    if (session.isInitialized())
        initInAppButtons(*session.controller());
    else
        InitializePurchasing();
}

void MonetizeManager::onDestroy() {
    world().clearInstance(this);
}

bool MonetizeManager::IsInitialized() const {
    return StoreSession::of(world()).isInitialized();
}

void MonetizeManager::InitializePurchasing() {
    StoreSession& session = StoreSession::of(world());
    if (session.isInitialized()) return;
    // A refused start marks the packs unavailable at once; the XP labels stay as they are.
    if (!session.initialize()) showShopUnavailable();
}

void MonetizeManager::initInAppButtons(const StoreController& controller) {
    const bool progression = LeaderBoardManager::getInstance(world()) != nullptr;
    // One index ties the product table to both label arrays, so reordering the table means
    // reordering the scene's labels too.
    for (std::size_t i = 0; i < kShopProducts.size(); ++i) {
        const Product* product = controller.productWithID(kShopProducts[i].id);
        if (coins[i])
            coins[i]->text =
                product && product->availableToPurchase
                    ? sheets::displayable(product->metadata.localizedPriceString, kShownPriceLength)
                    : std::string(kUnavailableLabel);
        // Without the progression object the label keeps the text it had.
        if (xps[i] && progression)
            xps[i]->text =
                "+" + std::to_string(LeaderBoardManager::xpSetting(world(), kShopProducts[i].xp)) + " XP";
    }
}

void MonetizeManager::showShopUnavailable() {
    for (ui::Text* label : coins)
        if (label) label->text = std::string(kUnavailableLabel);
}

void MonetizeManager::BuyProductID(const std::string& productId) {
    if (AudioManager* audio = AudioManager::getInstance(world())) audio->PlaySound(AudioManager::PLAY_CLICK);
    // Clears the last attempt's notice, which would otherwise still stand beside this one.
    tellPlayer("");
    StoreSession& session = StoreSession::of(world());
    if (!session.isInitialized()) {
        say("BuyProductID FAIL. Not initialized.", true);
        // Only a failed session is reported to the player; any other state before initialisation
        // just gets the log line.
        if (session.state() == StoreSession::State::Failed) tellPlayer("The shop is unavailable right now.");
        return;
    }
    const Product* product = session.controller()->productWithID(productId);
    const std::optional<std::size_t> index = shopProductIndex(productId);
    // The store may know a product that the table lacks; it is refused as well, because the pack's
    // coins come from the table.
    if (!product || !product->availableToPurchase || !index) {
        say("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase",
            true);
        return;
    }
    const std::int32_t packCoins = kShopProducts[*index].coins;
    // Checked before any payment starts. Coins are 32-bit: a balance of 2147000000 plus a pack of
    // 750000 would pass the maximum of 2147483647. Products that carry no coins skip the check.
    if (packCoins > 0 && wouldOverflowCoins(world(), packCoins)) {
        say("BuyProductID: FAIL. The balance cannot hold " + std::to_string(packCoins) + " more coins", true);
        tellPlayer("Your balance cannot hold " + getRepresentationcoins(packCoins) + " more coins.");
        return;
    }
    say("Purchasing product asychronously: '" + productId + "'");
    // Only opens the purchase; no coins are added here.
    session.controller()->initiatePurchase(productId);
}

void MonetizeManager::RestorePurchases() {
    StoreSession& session = StoreSession::of(world());
    if (!session.isInitialized()) {
        say("RestorePurchases FAIL. Not initialized.", true);
        return;
    }
    say("RestorePurchases started ...");
    World* w = &world();
    // The answer may come after this shop's scene is gone: it logs through the World only.
    session.extensions()->restoreTransactions([w](bool result) {
        w->log().info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                      ". If no further messages, no purchases available to restore.");
    });
}

PurchaseProcessingResult MonetizeManager::ProcessPurchase(World& world, const PurchaseEventArgs& args) {
    return creditPurchase(world, args);
}

void MonetizeManager::OnPurchaseFailed(World& world, const Product& product, PurchaseFailureReason reason) {
    // The store's payment sheet has already told the player; the shop stays open.
    world.log().warn("OnPurchaseFailed: FAIL. Product: '" + product.definition.id +
                     "', PurchaseFailureReason: " + std::string(toString(reason)));
}

std::int32_t MonetizeManager::addCoins(World& world, std::int32_t rewardCoins) {
    return creditCoins(world, rewardCoins);
}

void MonetizeManager::say(const std::string& line, bool failure) {
    if (failure)
        world().log().warn(line);
    else
        world().log().info(line);
    // The on-screen log line is optional and separate from the notice, which carries the wording
    // meant for players.
    if (log) log->text = line;
}

void MonetizeManager::tellPlayer(const std::string& text) {
    if (notice) notice->text = text;
}

}  // namespace zc
