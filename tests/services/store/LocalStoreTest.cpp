// The local store driven as the game drives it: registered products, a listener, purchases
// answered through the payment sheet's buttons, all on a headless World in fixed frames.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/store/LocalStore.h"
#include "services/store/PaymentSheet.h"
#include "services/store/StoreCatalogue.h"
#include "tests/services/store/StoreTestSupport.h"

namespace zc {
namespace {

using namespace storetest;

// Members are destroyed in reverse order, so the store goes before the World it was built on and
// before the folder holding its ledger.
class LocalStoreTest : public ::testing::Test {
protected:
    LocalStoreTest() {
        registerScenes(world);
        world.loadScene("menu");
        world.tick(kFrame);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    // A store on the fixture's data folder, initialised with a fresh listener.
    void open(StoreFailureSettings failures = {}) {
        // The old store must be gone before the next one opens the same ledger. Assigning alone
        // would build the new store first and destroy the old one afterwards.
        store.reset();
        store = std::make_unique<LocalStore>(world, dir.path(), failures);
        // A new listener starts with empty lists and answers Complete, so what a test counts after
        // open() comes from this run alone.
        listener = std::make_shared<RecordingListener>();
        store->initialize(listener, gameProducts());
        // Two frames are enough for the answer when no delay is set. With a delay the caller has
        // to tick on before the store is initialised.
        ticks(2);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a store opens it. An existing file is replaced.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    }
    // An empty name asks for the sheet's root. The result is null when no sheet is open, when it
    // is already marked destroyed, or when nothing below it has that name.
    GameObject* sheetObject(const std::string& name) {
        GameObject* root = world.findObject(PaymentSheet::kName);
        if (!root || root->isDestroyed()) return nullptr;
        return name.empty() ? root : below(*root, name);
    }
    // Searches depth first, so a match deep under an early child wins over a later sibling.
    static GameObject* below(const GameObject& o, const std::string& name) {
        for (GameObject* child : o.children()) {
            if (child->name() == name && !child->isDestroyed()) return child;
            if (GameObject* found = below(*child, name)) return found;
        }
        return nullptr;
    }
    std::string sheetText(const std::string& name) {
        GameObject* o = sheetObject(name);
        // The marker keeps a missing object apart from one whose text is empty. An object that is
        // found must carry a Text.
        return o ? o->getComponent<ui::Text>()->text : "<none>";
    }
    void press(const std::string& button) {
        GameObject* o = sheetObject(button);
        // A failed ASSERT leaves only press(), not the test that called it, so callers go on
        // running after a missing button.
        ASSERT_NE(o, nullptr) << button;
        o->getComponent<ui::Button>()->click();
        ticks(2);
    }
    // Buys through the sheet and returns what the game was handed.
    Product buy(const std::string& id) {
        store->initiatePurchase(id);
        press("BuyButton");
        EXPECT_FALSE(listener->delivered.empty()) << id;
        // The newest delivery is returned by value, so it stays valid when the list grows. The
        // empty Product avoids calling back() on an empty list after a failed purchase.
        return listener->delivered.empty() ? Product{} : listener->delivered.back().product;
    }

    TempDir dir;
    World world{5};
    std::unique_ptr<LocalStore> store;
    std::shared_ptr<RecordingListener> listener;
};

TEST_F(LocalStoreTest, InitialisationAnswersDuringTickWithEveryProductPricedInRegistrationOrder) {
    // Built by hand because open() runs two frames, which would hide whether the answer came
    // inside initialize().
    store = std::make_unique<LocalStore>(world, dir.path());
    listener = std::make_shared<RecordingListener>();
    store->initialize(listener, gameProducts());
    EXPECT_EQ(listener->initialized, 0) << "never inside the call";
    world.tick(kFrame);
    ASSERT_EQ(listener->initialized, 1);
    EXPECT_TRUE(store->isInitialized());

    const auto& products = listener->controller->products();
    // Seven coin packs come first and no_ad last, so index 6 is coin_7 and index 7 is no_ad.
    ASSERT_EQ(products.size(), 8u);
    EXPECT_EQ(products[0].definition.id, "coin_1");
    EXPECT_EQ(products[0].metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(products[6].metadata.localizedTitle, "1,000,000 Coins");
    EXPECT_EQ(products[7].definition.id, "no_ad");
    EXPECT_EQ(products[7].definition.type, ProductType::NonConsumable);
    for (const Product& p : products) EXPECT_TRUE(p.availableToPurchase) << p.definition.id;
    EXPECT_EQ(listener->controller->productWithID("NO_AD"), nullptr) << "ids compare exactly";
}

TEST_F(LocalStoreTest, BuyingThroughTheSheetRecordsThePaymentThenHandsTheGameATransaction) {
    open();
    store->initiatePurchase("coin_6");
    ASSERT_NE(sheetObject(""), nullptr);
    EXPECT_EQ(sheetText("Product"), "750,000 Coins");
    EXPECT_EQ(sheetText("Price"), "$39.99");

    press("BuyButton");
    EXPECT_EQ(sheetObject(""), nullptr) << "the sheet closes once paid";
    ASSERT_EQ(listener->delivered.size(), 1u);
    const Product bought = listener->delivered[0].product;  // a copy: the next purchase grows the list
    EXPECT_EQ(bought.definition.id, "coin_6");
    EXPECT_FALSE(bought.transactionID.empty());
    EXPECT_FALSE(listener->delivered[0].restored);
    EXPECT_TRUE(listener->failed.empty());

    // A second purchase of the same pack is a transaction of its own.
    EXPECT_NE(buy("coin_6").transactionID, bought.transactionID);

    // Both were completed: a new run owes the game nothing.
    open();
    // open() made a new listener, so an empty list means the new store found nothing owed in the
    // ledger.
    EXPECT_TRUE(listener->delivered.empty());
}

// Each way a purchase fails, seen by the game as one OnPurchaseFailed with its reason.
TEST_F(LocalStoreTest, FailedPurchasesAnswerWithTheirReasonAndCreditNothing) {
    struct Case {
        const char* name;
        StoreFailureSettings failures;
        std::string product;
        const char* press;  // a sheet button, or nullptr when no sheet may open
        PurchaseFailureReason reason;
        const char* shownReason;  // on the sheet after the failure, or nullptr
    };
    StoreFailureSettings decline;
    decline.declinePayments = true;
    const Case cases[] = {
        {"cancelled", {}, "coin_2", "CancelButton", PurchaseFailureReason::UserCancelled, nullptr},
        {"declined", decline, "coin_2", "BuyButton", PurchaseFailureReason::PaymentDeclined,
         "Payment declined"},
        {"unknown id", {}, "coin_99", nullptr, PurchaseFailureReason::ProductUnavailable, nullptr},
        {"id in another case", {}, "Coin_1", nullptr, PurchaseFailureReason::ProductUnavailable, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own store and listener, which is why exactly one failure is expected
        // every time round the loop.
        open(c.failures);
        store->initiatePurchase(c.product);
        EXPECT_TRUE(listener->failed.empty()) << "never inside the call";
        if (c.press)
            press(c.press);
        else {
            EXPECT_EQ(sheetObject(""), nullptr);
            ticks(2);
        }
        ASSERT_EQ(listener->failed.size(), 1u);
        // The failure carries the id as it was asked for, even one the store doesn't know, such as
        // coin_99.
        EXPECT_EQ(listener->failed[0].productId, c.product);
        EXPECT_EQ(listener->failed[0].reason, c.reason);
        EXPECT_TRUE(listener->delivered.empty());
        // Only the declined case keeps its sheet open to show a reason. Its buy button still
        // exists but is inactive, so the lookup below finds it.
        if (c.shownReason) {
            EXPECT_EQ(sheetText("Status"), c.shownReason);
            EXPECT_FALSE(sheetObject("BuyButton")->activeInHierarchy()) << "no second try on a failed sheet";
            press("CancelButton");  // "Close" now
            EXPECT_EQ(listener->failed.size(), 1u) << "closing a failed sheet says nothing more";
        }
        EXPECT_EQ(sheetObject(""), nullptr);
    }
}

TEST_F(LocalStoreTest, WithoutInitialisationEveryPurchaseFailsAndNoSheetOpens) {
    StoreFailureSettings failInit;
    failInit.failInitialization = true;
    open(failInit);
    ASSERT_EQ(listener->initFailures.size(), 1u);
    EXPECT_EQ(listener->initFailures[0], InitializationFailureReason::PurchasingUnavailable);
    EXPECT_EQ(listener->initialized, 0);

    // Failed initialisation, and a store asked before it has answered at all.
    store->initiatePurchase("coin_1");
    // This store was never given a listener, so its refusal can't reach the one here. The single
    // failure counted below belongs to the first store.
    LocalStore early(world, dir.path());
    early.initiatePurchase("coin_1");
    EXPECT_EQ(sheetObject(""), nullptr);
    ticks(2);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].reason, PurchaseFailureReason::PurchasingUnavailable);

    // Starts as true so that false at the end proves the callback ran and reported failure.
    bool restored = true;
    store->restoreTransactions([&](bool ok) { restored = ok; });
    ticks(2);
    EXPECT_FALSE(restored);
}

TEST_F(LocalStoreTest, APendingPurchaseIsOwedUntilCompletedAndThenNeverDeliveredAgain) {
    open();
    // Set after open(), which replaces the listener. The answer is read at each delivery, so it
    // holds for the purchase that follows.
    listener->answer = PurchaseProcessingResult::Pending;
    const std::string tx = buy("coin_4").transactionID;
    ticks(5);
    EXPECT_EQ(listener->delivered.size(), 1u) << "not again within the same initialisation";

    // The next run (a new store on the same ledger) owes it; this time the game completes it.
    open();
    // The new listener answers Complete by default, so this delivery also settles the transaction.
    // The confirmation further down is therefore the second one.
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].product.transactionID, tx);
    EXPECT_EQ(listener->delivered[0].product.definition.id, "coin_4");

    // A second completion of the same transaction changes nothing and says so.
    store->confirmPendingPurchase(listener->delivered[0].product);
    EXPECT_TRUE(world.log().contains("already completed; ignored"));

    // A third run on the same ledger shows that the completion was stored and not just remembered
    // by the previous store.
    open();
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(LocalStoreTest, ConfirmingLaterCompletesAPurchaseLeftPending) {
    open();
    listener->answer = PurchaseProcessingResult::Pending;
    const Product bought = buy("coin_1");
    store->confirmPendingPurchase(bought);
    EXPECT_TRUE(world.log().contains("completed"));
    // Reopening is the real check: a purchase still pending would be delivered again here.
    open();
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(LocalStoreTest, RestoreDeliversOwnedNonConsumablesAgainAndNoCoinPacks) {
    open();
    listener->answer = PurchaseProcessingResult::Pending;
    const Product noAdBought = buy("no_ad");
    const std::string noAd = noAdBought.transactionID;

    // Owned once paid, even before the game completes it: never paid for twice.
    store->initiatePurchase("no_ad");
    EXPECT_EQ(sheetObject(""), nullptr) << "owned already";
    ticks(2);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].reason, PurchaseFailureReason::AlreadyOwned);

    store->confirmPendingPurchase(noAdBought);
    listener->answer = PurchaseProcessingResult::Complete;
    // A completed coin pack gives the restore something to leave out; without it the single
    // delivery below would prove less.
    buy("coin_1");

    open();  // owned across runs
    bool done = false;
    store->restoreTransactions([&](bool ok) { done = ok; });
    EXPECT_TRUE(listener->delivered.empty()) << "never inside the call";
    ticks(2);
    EXPECT_TRUE(done);
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].product.definition.id, "no_ad");
    // Restoring hands back the original transaction, marked as restored, and doesn't make a new
    // one.
    EXPECT_EQ(listener->delivered[0].product.transactionID, noAd);
    EXPECT_TRUE(listener->delivered[0].restored);
}

// The game's listener outlives its scenes; the sheet does not. A paid purchase reaches the game
// wherever it is by then, and one whose listener is gone waits in the ledger for the next.
TEST_F(LocalStoreTest, APaymentAnsweredAfterTheSceneChangedStillReachesTheGame) {
    StoreFailureSettings slow;
    // 500 ms is 30 frames of 1/60 s. The two frames in open() are too few for the first answer,
    // and the 40 that follow, about 667 ms, are enough.
    slow.answerDelayMs = 500;
    open(slow);
    ticks(40);
    ASSERT_EQ(listener->initialized, 1);

    store->initiatePurchase("coin_5");
    press("BuyButton");
    // press() ran only two frames, so the payment is still under way: the sheet is open, but its
    // button can't be clicked again.
    EXPECT_FALSE(sheetObject("BuyButton")->getComponent<ui::Button>()->interactable);
    // Changing scene takes the sheet away while the payment is pending; the delivery below must
    // not depend on it.
    world.loadScene("table");
    ticks(40);
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].product.definition.id, "coin_5");
    EXPECT_TRUE(listener->failed.empty());

    // Gone with the scene before "Buy": cancelled.
    world.loadScene("menu");
    ticks(1);
    store->initiatePurchase("coin_5");
    world.loadScene("table");
    // The cancellation is expected within two frames, although a payment answer takes 500 ms with
    // these settings.
    ticks(2);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].reason, PurchaseFailureReason::UserCancelled);

    // No listener when the payment lands: kept owed, then handed to the next listener.
    world.loadScene("menu");
    ticks(1);
    store->initiatePurchase("coin_3");
    press("BuyButton");
    // Drops the test's own reference before the answer is due. The step relies on the store not
    // keeping the listener alive itself.
    listener.reset();
    ticks(40);
    EXPECT_TRUE(world.log().contains("stays owed"));
    auto next = std::make_shared<RecordingListener>();
    // The owed purchase goes to the new listener through the same store, without another
    // initialize().
    store->setListener(next);
    EXPECT_TRUE(next->delivered.empty()) << "never inside the call";
    ticks(2);
    ASSERT_EQ(next->delivered.size(), 1u);
    EXPECT_EQ(next->delivered[0].product.definition.id, "coin_3");
}

TEST_F(LocalStoreTest, TheDelaySettingHoldsEveryAnswerForThatMuchWorldTime) {
    StoreFailureSettings slow;
    slow.answerDelayMs = 250;
    store = std::make_unique<LocalStore>(world, dir.path(), slow);
    listener = std::make_shared<RecordingListener>();
    store->initialize(listener, gameProducts());
    ticks(14);  // 233 ms
    EXPECT_EQ(listener->initialized, 0);
    // 14 frames are 233 ms, just short of the 250 ms delay; two more make 16 frames, or 267 ms,
    // and pass it.
    ticks(2);
    EXPECT_EQ(listener->initialized, 1);

    store->initiatePurchase("coin_1");
    press("BuyButton");
    // press() has already run two frames, so this makes 14 again, 233 ms after the click. The four
    // below bring it to 18, or 300 ms.
    ticks(12);
    EXPECT_TRUE(listener->delivered.empty());
    ticks(4);
    EXPECT_EQ(listener->delivered.size(), 1u);
}

TEST_F(LocalStoreTest, SettingsComeFromTheEnvironmentAndBadValuesAreIgnored) {
    ::setenv("ZC_STORE_FAIL_INIT", "1", 1);
    ::setenv("ZC_STORE_DECLINE", "yes", 1);
    ::setenv("ZC_STORE_DELAY_MS", "1500", 1);
    StoreFailureSettings s = StoreFailureSettings::fromEnvironment(world.log());
    EXPECT_TRUE(s.failInitialization);
    // Only the switch set to 1 is expected to turn on. The value "yes" leaves payments accepted,
    // and the log names the variable.
    EXPECT_FALSE(s.declinePayments);
    EXPECT_EQ(s.answerDelayMs, 1500);
    EXPECT_TRUE(world.log().contains("ZC_STORE_DECLINE"));
    for (const char* bad : {"-1", "99999999", "12ms", ""}) {
        ::setenv("ZC_STORE_DELAY_MS", bad, 1);
        // Expecting 0 shows that a bad value gives the default: -1 isn't clamped, 99999999 isn't
        // capped, and 12ms isn't read as 12.
        EXPECT_EQ(StoreFailureSettings::fromEnvironment(world.log()).answerDelayMs, 0) << bad;
    }
    // The environment belongs to the whole process, so these values would otherwise outlast this
    // test.
    for (const char* name : {"ZC_STORE_FAIL_INIT", "ZC_STORE_DECLINE", "ZC_STORE_DELAY_MS"}) ::unsetenv(name);
}

// ---- outside files

TEST_F(LocalStoreTest, ADamagedLedgerIsKeptAsideAndTheStoreSellsOnANewOne) {
    const std::string garbage(4096, '\x5a');
    // The second input begins with the 16-byte header of a real SQLite file, so the damage only
    // shows after it. Its NUL is added separately because building a string from a literal stops
    // at the first one.
    for (const std::string& bytes : {garbage, std::string("SQLite format 3") + '\0' + garbage}) {
        SCOPED_TRACE(bytes.substr(0, 6));
        store.reset();  // closing would write its ledger back over the damage
        write("purchases.db", bytes);
        // Without clearing, the message from the first round would satisfy the check in the
        // second.
        world.log().clear();
        open();
        ASSERT_EQ(listener->initialized, 1);
        EXPECT_TRUE(world.log().contains("is damaged; kept as purchases.db.corrupt-"));
        int kept = 0;
        for (const auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().filename().string().rfind("purchases.db.corrupt-", 0) == 0) {
                // A file counts only if its contents equal the damaged bytes exactly. It is then
                // removed, so the next round again expects just one.
                std::ifstream in(f.path(), std::ios::binary);
                kept += std::string(std::istreambuf_iterator<char>(in), {}) == bytes;
                std::filesystem::remove(f.path());
            }
        EXPECT_EQ(kept, 1) << "the old bytes are kept untouched";
        // Buying shows that the replacement ledger can record a payment, not merely that the store
        // started.
        buy("coin_1");
        EXPECT_TRUE(listener->failed.empty());
    }
}

TEST_F(LocalStoreTest, ALedgerThatCannotBeOpenedLeavesTheStoreUnableToSell) {
    // A directory under the ledger's name can't be opened as a database. Unlike a damaged file, it
    // must stay where it is, and initialisation must fail.
    std::filesystem::create_directory(dir.path() / "purchases.db");
    open();
    ASSERT_EQ(listener->initFailures.size(), 1u);
    EXPECT_EQ(listener->initFailures[0], InitializationFailureReason::PurchasingUnavailable);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "purchases.db")) << "nothing moved or wiped";
}

TEST_F(LocalStoreTest, CatalogueFileChangesWhatItCanAndTheDefaultsFillTheRest) {
    struct Case {
        const char* name;
        std::string file;
        const char* coin1Price;  // coin_1's price afterwards
        bool coin2Available;
        const char* logged;  // a fragment of the warning, or nullptr
    };
    // The binary case passes its length because its first byte is NUL. In the last case the price
    // with a line break and a tag is refused, so coin_1 stays at $0.99, and "no" is not a boolean,
    // so coin_2 stays on sale.
    const Case cases[] = {
        {"not JSON", "{\"products\": [", "$0.99", true, "is not a catalogue"},
        {"wrong shape", "[1, 2, 3]", "$0.99", true, "is not a catalogue"},
        {"binary", std::string("\0\xff\xfe", 3), "$0.99", true, "is not a catalogue"},
        {"too large", std::string(100000, ' '), "$0.99", true, "too large"},
        {"partial", R"({"products":[{"id":"coin_1","price":"1,09 €"},{"id":"coin_2","available":false}]})",
         "1,09 €", false, nullptr},
        {"bad entries skipped",
         R"({"products":[{"id":"coin_1","price":"$5\n<b>"},{"price":"$1"},{"id":"coin_42","price":"$1"},
            {"id":"coin_2","available":"no"},7,{"id":"coin_1","title":"Ten thousand"}]})",
         "$0.99", true, "skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file has to be in place before open(), since each new store takes its catalogue from
        // the folder. Each case overwrites the one before.
        write("store_catalogue.json", c.file);
        world.log().clear();
        open();
        ASSERT_EQ(listener->initialized, 1);
        const StoreController& products = *listener->controller;
        EXPECT_EQ(products.productWithID("coin_1")->metadata.localizedPriceString, c.coin1Price);
        EXPECT_EQ(products.productWithID("coin_2")->availableToPurchase, c.coin2Available);
        // No case mentions coin_7, so its price shows that the defaults survive both a refused
        // file and a partial one.
        EXPECT_EQ(products.productWithID("coin_7")->metadata.localizedPriceString, "$49.99");
        // A null fragment means the log isn't checked, not that it must be empty.
        if (c.logged) {
            EXPECT_TRUE(world.log().contains(c.logged));
        }
    }
    // A product switched off in the catalogue is not sold.
    write("store_catalogue.json", R"({"products":[{"id":"coin_2","available":false}]})");
    open();
    store->initiatePurchase("coin_2");
    // No button is pressed: the refusal arrives by itself within these frames.
    ticks(2);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].reason, PurchaseFailureReason::ProductUnavailable);
}

}  // namespace
}  // namespace zc
