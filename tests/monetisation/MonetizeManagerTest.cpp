// The coin shop on the real menu and the real local store: what each purchase credits, what a
// refused, cancelled or declined one leaves alone, and the shop's labels.
#include <fstream>
#include <limits>

#include "monetisation/ShopProducts.h"
#include "services/store/StoreCatalogue.h"
#include "tests/monetisation/ShopFixture.h"

namespace zc::shoptest {
namespace {

// The largest balance the coin count's 32-bit integer can hold, 2,147,483,647; the last pack that
// fits is worked out from it.
constexpr std::int32_t kMaxCoins = std::numeric_limits<std::int32_t>::max();

// One row of the pack table: the menu handler to press, as a member pointer, and the coins and XP
// that press must credit.
struct Pack {
    void (MenuManager::*buy)();
    std::int32_t coins;
    std::int32_t xp;
};

TEST_F(ShopTest, EachPackCreditsItsCoinsAndXpAndTheRewardPanelSaysWhatWasCredited) {
    open();
    for (const Pack& pack :
         {Pack{&MenuManager::Buy10KCoins, 10'000, 200}, Pack{&MenuManager::Buy750KCoins, 750'000, 2000},
          Pack{&MenuManager::Buy1000KCoins, 1'000'000, 2500}}) {
        SCOPED_TRACE(pack.coins);
        // Read again for each pack because the balance carries over: the second pack starts from a
        // balance already 10,000 higher.
        const std::int32_t coinsBefore = coins();
        const std::int32_t xpBefore = xp();
        (menu().*pack.buy)();
        settle(0.1f);
        ASSERT_NE(sheet(), nullptr) << "the payment sheet opens";
        EXPECT_EQ(coins(), coinsBefore) << "nothing before the payment";
        press("BuyButton");
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_EQ(coins(), coinsBefore + pack.coins);
        EXPECT_EQ(xp(), xpBefore + pack.xp);
        EXPECT_TRUE(rewardShown());
        EXPECT_EQ(rewardText("message"), "You have received " + std::to_string(pack.coins) + " coins.");
        EXPECT_EQ(rewardText("xp"), std::to_string(pack.xp) + " XP");
        // Closes the panel so that the next pack's rewardShown() can only be met by a panel opened
        // for that pack.
        menu().rewardedDialogOkClicked();
    }
}

TEST_F(ShopTest, APurchaseBeforeTheMenusLevelRefreshStillPaysItsXp) {
    // With the 0.1 s here, the 0.1 s below and the 0.1 s inside press(), only about 0.3 s have run
    // when the XP is read, so the refresh has not happened yet.
    open({}, 0.1f);  // the level thresholds load a second after the menu opens
    const std::int32_t xpBefore = xp();
    menu().Buy50KCoins();
    settle(0.1f);
    press("BuyButton");
    EXPECT_EQ(xp(), xpBefore + 600);
    EXPECT_EQ(rewardText("xp"), "600 XP");
}

TEST_F(ShopTest, ThePricesAreTheCataloguesLookedUpByIdAndAProductNotOfferedSaysSo) {
    // Must come before open(), which builds the store on this folder. The temporary stream closes
    // at the end of the statement, so the file is complete by then. Products it leaves out keep
    // their default price, as the no_ad check shows.
    std::ofstream(dir.path() / std::string(kStoreCatalogueFileName))
        << R"({"products": [{"id": "coin_6", "price": "$7.77"}, {"id": "coin_2", "available": false}]})";
    open();
    // Labels count from zero while ids count from one: coin_6 is at index 5 and coin_2 at index 1.
    EXPECT_EQ(shop().coins[5]->text, "$7.77");
    EXPECT_EQ(shop().coins[1]->text, MonetizeManager::kUnavailableLabel);
    EXPECT_EQ(shop().coins[kNoAdIndex]->text, StoreCatalogue::defaults().find("no_ad")->price);
    EXPECT_EQ(shop().xps[6]->text, "+2500 XP");

    menu().Buy25KCoins();
    settle(0.1f);
    EXPECT_EQ(sheet(), nullptr) << "a product the store does not offer opens nothing";
    EXPECT_TRUE(world.log().contains("BuyProductID: FAIL. Not purchasing product"));
}

TEST_F(ShopTest, TheAdFreeUpgradePaysItsXpOnlyOnceAndARestoreTurnsAdvertsOffAgain) {
    open();
    const std::int32_t xpBefore = xp();
    menu().BuyNoAd();
    settle(0.1f);
    press("BuyButton");
    // The flag is 0 when adverts are off. Reading with a default of 1 makes a missing key count as
    // adverts on, so this passes only if the purchase wrote 0.
    EXPECT_EQ(prefs.getInt(PrefKey::NO_AD, 1), 0);
    EXPECT_EQ(xp(), xpBefore + 2000);
    EXPECT_FALSE(menu().scene.noAdsButton->activeSelf()) << "the menu hides the no-ads button";

    // A fresh install on the same store account: adverts on again until the restore.
    prefs.setInt(PrefKey::NO_AD, 1);
    // Only the preference was reset; the store still holds the purchase, so the restore can write
    // the 0 again without a payment.
    menu().RestorePurchases();
    settle(0.2f);
    EXPECT_TRUE(world.log().contains("RestorePurchases continuing: True"));
    EXPECT_EQ(prefs.getInt(PrefKey::NO_AD, 1), 0);
    EXPECT_EQ(xp(), xpBefore + 2000) << "a restored upgrade pays no XP a second time";

    menu().BuyNoAd();
    settle(0.1f);
    EXPECT_EQ(sheet(), nullptr) << "owned: the store refuses to sell it again";
    EXPECT_EQ(xp(), xpBefore + 2000);
}

TEST_F(ShopTest, APurchaseBeforeTheStoreAnsweredLogsAndOpensNothingThenThePricesArrive) {
    StoreFailureSettings slow;
    slow.answerDelayMs = 3000;
    open(slow);
    EXPECT_EQ(shop().coins[0]->text, "...") << "no price yet";
    menu().Buy10KCoins();
    settle(0.1f);
    EXPECT_TRUE(world.log().contains("BuyProductID FAIL. Not initialized."));
    EXPECT_EQ(sheet(), nullptr);
    menu().RestorePurchases();
    // Checked with no frames run in between, so the refusal has to be logged within the call
    // itself.
    EXPECT_TRUE(world.log().contains("RestorePurchases FAIL. Not initialized."));

    // The answer is due after 3 s: 1.2 s passed in open(), 0.1 s after the click and 2.0 s here
    // make 3.3 s.
    settle(2.0f);
    EXPECT_EQ(shop().coins[0]->text, StoreCatalogue::defaults().find("coin_1")->price);
    EXPECT_TRUE(world.log().contains("OnInitialized: PASS"));
}

TEST_F(ShopTest, FailedInitialisationLabelsEveryPriceUnavailableAndTellsTheBuyer) {
    StoreFailureSettings failing;
    failing.failInitialization = true;
    open(failing);
    EXPECT_TRUE(world.log().contains("OnInitializeFailed InitializationFailureReason:"));
    // Covers the ad-free upgrade too, as its price label sits in the same list at kNoAdIndex.
    for (ui::Text* label : shop().coins) EXPECT_EQ(label->text, MonetizeManager::kUnavailableLabel);
    menu().Buy50KCoins();
    settle(0.1f);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(shop().notice->text, "The shop is unavailable right now.");
}

// The player's "Cancel", or "Buy" on a store that declines the payment.
class UnpaidTest : public ShopTest, public ::testing::WithParamInterface<bool> {};

// Both cases leave the balances alike, so the failure reason in the log is what tells them apart.
TEST_P(UnpaidTest, ACancelledOrDeclinedPaymentPaysNothing) {
    const bool decline = GetParam();
    StoreFailureSettings settings;
    settings.declinePayments = decline;
    open(settings);
    const std::int32_t coinsBefore = coins();
    const std::int32_t xpBefore = xp();
    menu().Buy100KCoins();
    settle(0.1f);
    press(decline ? "BuyButton" : "CancelButton");
    if (decline) press("CancelButton");  // the sheet's "Close" under its failure
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(coins(), coinsBefore);
    EXPECT_EQ(xp(), xpBefore);
    EXPECT_FALSE(rewardShown());
    EXPECT_TRUE(world.log().contains(decline ? "PurchaseFailureReason: PaymentDeclined"
                                             : "PurchaseFailureReason: UserCancelled"));
}

// Runs the test twice: false for the cancelled payment, true for the declined one.
INSTANTIATE_TEST_SUITE_P(CancelledOrDeclined, UnpaidTest, ::testing::Bool());

TEST_F(ShopTest, APurchaseCompletingAfterTheMenuWasLeftIsStillCredited) {
    StoreFailureSettings slow;
    slow.answerDelayMs = 1000;
    open(slow);
    settle(1.0f);  // the store's slow first answer
    const std::int32_t coinsBefore = coins();
    const std::int32_t xpBefore = xp();
    menu().Buy250KCoins();
    settle(0.1f);
    press("BuyButton");  // paying, answered a second later
    // press() has used about 0.1 s of the 1 s answer delay, so the payment completes some 0.9 s
    // into the next wait, with the menu's shop already gone.
    world.loadScene("offline");
    settle(1.5f);
    EXPECT_EQ(MonetizeManager::Instance(world), nullptr);
    EXPECT_EQ(coins(), coinsBefore + 250'000);
    EXPECT_EQ(xp(), xpBefore + 1500);

    world.loadScene("menu");
    // Much shorter than the store's 1 s delay, so the label cannot come from a fresh answer.
    settle(0.1f);
    EXPECT_EQ(shop().coins[4]->text, StoreCatalogue::defaults().find("coin_5")->price)
        << "a later menu is labelled from the store answered before";
}

TEST_F(ShopTest, APackTheBalanceCannotHoldIsRefusedBeforeThePaymentSheet) {
    open();
    // Both sides of the limit for a 10,000 pack: from kMaxCoins - 9,999 the sum would be one too
    // many, from kMaxCoins - 10,000 it lands exactly on kMaxCoins. The refused case runs first so
    // the second can show that its notice is cleared.
    for (const auto& [balance, opens] :
         {std::pair{kMaxCoins - 9'999, false}, std::pair{kMaxCoins - 10'000, true}}) {
        SCOPED_TRACE(balance);
        prefs.setInt(PrefKey::COINS, balance);
        menu().Buy10KCoins();
        settle(0.1f);
        EXPECT_EQ(sheet() != nullptr, opens);
        if (opens) {
            EXPECT_EQ(shop().notice->text, "");
            press("BuyButton");
            EXPECT_EQ(coins(), kMaxCoins);
        } else {
            EXPECT_EQ(shop().notice->text, "Your balance cannot hold 10K more coins.");
            EXPECT_EQ(coins(), balance);
        }
    }
}

TEST_F(ShopTest, ACompletedPurchaseOfAnUnknownProductChangesNothingAndIsStillCompleted) {
    open();
    const std::int32_t coinsBefore = coins();
    const std::int32_t xpBefore = xp();
    // Ids that differ from a real one only by a capital or a trailing space must not match.
    for (const char* id : {"coin_8", "Coin_1", "", "no_ad "}) {
        SCOPED_TRACE(id);
        PurchaseEventArgs args;
        args.purchasedProduct.definition.id = id;
        // Called directly with a made-up purchase, so no sheet or payment is involved. Complete is
        // expected even though nothing is credited.
        EXPECT_EQ(MonetizeManager::ProcessPurchase(world, args), PurchaseProcessingResult::Complete);
    }
    EXPECT_TRUE(world.log().contains("ProcessPurchase: FAIL. Unrecognized product: 'Coin_1'"));
    EXPECT_EQ(coins(), coinsBefore);
    EXPECT_EQ(xp(), xpBefore);
    // The flag was never written here, so the default of 1 comes back: adverts stay on.
    EXPECT_EQ(prefs.getInt(PrefKey::NO_AD, 1), 1);
    EXPECT_FALSE(rewardShown());
}

}  // namespace
}  // namespace zc::shoptest
