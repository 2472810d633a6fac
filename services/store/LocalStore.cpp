/*
 * Runs an in-game store on the local machine: prices come from a catalogue file, payment is a
 * sheet on the screen, and paid purchases are kept in a ledger until the game completes them.
 * Answers to the listener are queued in due_ and run from a World frame poller, not from inside
 * the call that asked. A purchase goes from initiatePurchase through the sheet to settlePayment,
 * which records it in the ledger before deliver hands it to the listener. One that is not
 * completed stays owed and is queued again by deliverOwed. Initialisation must succeed before
 * anything can be bought or restored.
 */
#include "services/store/LocalStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/store/PaymentSheet.h"
#include "services/store/StoreCatalogue.h"

namespace zc {

namespace {

// Each store has a poller of its own, so a test may make a second store on the same World.
std::atomic<int> nextStoreNumber{1};

// Text for the payment sheet. Only settlePayment asks for it, with PaymentDeclined or Unknown;
// Unknown there means that the ledger did not record the payment.
const char* failureText(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PaymentDeclined:
            return "Payment declined";
        case PurchaseFailureReason::Unknown:
            return "The purchase could not be recorded; nothing was charged";
        default:
            return "The purchase failed";
    }
}

}  // namespace

std::string_view toString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "Unknown";
}

std::string_view toString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::AlreadyOwned:
            return "AlreadyOwned";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // A value outside the enumeration reads the same as the real Unknown reason.
    return "Unknown";
}

LocalStore::LocalStore(World& world, std::filesystem::path dataDir, StoreFailureSettings failures)
    : world_(world),
      dataDir_(std::move(dataDir)),
      failures_(failures),
      pollerName_("store-" + std::to_string(nextStoreNumber++)) {
    // Clamped before the poller is registered, so answerDelay can never give a negative or
    // overlong wait.
    failures_.answerDelayMs = std::clamp(failures_.answerDelayMs, 0, StoreFailureSettings::kMaxDelayMs);
    world_.addFramePoller(pollerName_, [this] { poll(); });
}

LocalStore::~LocalStore() {
    // The poller's lambda holds a bare this, so it must be gone before the members are destroyed.
    world_.removeFramePoller(pollerName_);
}

// ---- running callbacks later, during tick

void LocalStore::after(double seconds, std::function<void()> fn) {
    // Due times are in World time, not wall-clock time, because poll compares them with the same
    // clock.
    due_.push_back({world_.time() + seconds, std::move(fn)});
}

void LocalStore::poll() {
    // Only what is due now: a callback that asks for another one waits for a later frame.
    std::vector<Due> ready;
    const double now = world_.time();
    // Later entries move to the front and due ones to the back, both in the order they were
    // queued. With now = 10 and entries at 9, 12 and 10, the list becomes 12, 9, 10, and the last
    // two run. An entry due exactly now counts as due. Callbacks run in queue order, not sorted by
    // due time.
    auto split = std::stable_partition(due_.begin(), due_.end(), [now](const Due& d) { return d.at > now; });
    std::move(split, due_.end(), std::back_inserter(ready));
    // The due entries leave due_ before any of them runs, because a callback may call after, which
    // appends to due_ and could invalidate iterators into it.
    due_.erase(split, due_.end());
    for (Due& d : ready) d.fn();
}

double LocalStore::answerDelay() const {
    // Milliseconds to the seconds that after expects: 250 becomes 0.25. The division is by a
    // double, so fractions survive.
    return failures_.answerDelayMs / 1000.0;
}

// Wall-clock seconds for the ledger's records, which outlive this run; World time serves only for
// the delays.
std::int64_t LocalStore::nowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- initialisation

void LocalStore::initialize(std::weak_ptr<StoreListener> listener, const ConfigurationBuilder& builder) {
    // Held weakly, so the store does not keep the listener alive; each use locks it again and
    // copes with its being gone.
    listener_ = std::move(listener);
    const StoreCatalogue catalogue = StoreCatalogue::load(dataDir_ / kStoreCatalogueFileName, world_.log());
    products_.clear();
    for (const ProductDefinition& definition : builder.products()) {
        Product p;
        p.definition = definition;
        // A product without a catalogue entry is still added below, so lookups by id find its
        // definition; it keeps the default metadata and availability.
        if (const CatalogueEntry* entry = catalogue.find(definition.id)) {
            p.metadata = {entry->title, entry->price};
            p.availableToPurchase = entry->available;
        } else {
            world_.log().warn("store: product " + definition.id + " is not in the catalogue; not for sale");
        }
        products_.push_back(std::move(p));
    }
    // A ledger that is already open is kept when the store is initialised again; one that failed
    // to open is tried once more.
    if (!ledger_) ledger_ = PurchaseLedger::open(dataDir_ / kPurchaseLedgerFileName, world_.log());
    after(answerDelay(), [this] { answerInitialize(); });
}

// Checks run from the general to the particular: the forced failure, then the ledger, then whether
// at least one product is for sale. The outcome is settled even when the listener is gone, so
// initialized_ is right for a listener set later.
void LocalStore::answerInitialize() {
    auto listener = listener_.lock();
    std::optional<InitializationFailureReason> failure;
    if (failures_.failInitialization) {
        world_.log().info("store: initialisation fails, as the failure settings ask");
        failure = InitializationFailureReason::PurchasingUnavailable;
    } else if (!ledger_) {
        world_.log().error("store: no purchase ledger; the store cannot sell");
        failure = InitializationFailureReason::PurchasingUnavailable;
    } else if (std::none_of(products_.begin(), products_.end(),
                            [](const Product& p) { return p.availableToPurchase; })) {
        failure = InitializationFailureReason::NoProductsAvailable;
    }
    if (failure) {
        initialized_ = false;
        if (listener) listener->OnInitializeFailed(*failure);
        return;
    }
    initialized_ = true;
    world_.log().info("store: initialised with " + std::to_string(products_.size()) + " products");
    if (!listener) {
        world_.log().warn("store: initialised, but the listener is gone");
        return;
    }
    listener->OnInitialized(*this, *this);
    // Owed purchases are queued only after OnInitialized has returned, so the listener knows the
    // store before it is handed a purchase.
    deliverOwed();
}

void LocalStore::setListener(std::weak_ptr<StoreListener> listener) {
    listener_ = std::move(listener);
    // Before initialisation nothing is queued here; answerInitialize does it once the store is
    // ready.
    if (initialized_) deliverOwed();
}

// ---- delivering purchases

void LocalStore::deliverOwed() {
    if (!ledger_) return;
    for (const LedgerEntry& entry : ledger_->pending()) {
        // deliverOwed may run again before the queued callbacks do, for instance after two calls
        // of setListener. The insert fails for a transaction already waiting, so it is not handed
        // over twice.
        if (!queued_.insert(entry.transactionId).second) continue;
        soon([this, entry] {
            // Taken out before delivery, so a purchase the game leaves pending can be queued again
            // by a later deliverOwed.
            queued_.erase(entry.transactionId);
            deliver(entry, false);
        });
    }
}

// Returns a copy, and for an id that is no longer registered a stub carrying just the id, so an
// old ledger entry can still be delivered.
Product LocalStore::productFor(const std::string& productId) const {
    for (const Product& p : products_)
        if (p.definition.id == productId) return p;
    Product stub;
    stub.definition.id = productId;
    return stub;
}

void LocalStore::deliver(const LedgerEntry& entry, bool restored) {
    auto listener = listener_.lock();
    if (!listener) {
        // Kept owed in the ledger: the next listener or the next initialisation gets it.
        world_.log().warn("store: no listener for purchase " + entry.transactionId + "; it stays owed");
        return;
    }
    PurchaseEventArgs args;
    args.purchasedProduct = productFor(entry.productId);
    // The type and transaction id are set on the copy, so the entries in products_ stay as they
    // were registered.
    args.purchasedProduct.definition.type = entry.type;  // what was sold, whatever is registered now
    args.purchasedProduct.transactionID = entry.transactionId;
    args.restored = restored;
    const PurchaseProcessingResult result = listener->ProcessPurchase(args);
    // The listener's result is ignored for a restored purchase, so the ledger is left untouched.
    if (restored) return;  // completed long ago
    if (result == PurchaseProcessingResult::Complete)
        complete(entry.transactionId);
    else
        world_.log().info("store: purchase " + entry.transactionId + " left pending by the game");
}

// Shared by deliver, when the game answers Complete at once, and confirmPendingPurchase, when it
// confirms later. A repeated or unknown id is logged and changes nothing else here.
void LocalStore::complete(const std::string& transactionId) {
    if (!ledger_) return;
    switch (ledger_->complete(transactionId, nowSeconds())) {
        case CompleteOutcome::Completed:
            world_.log().info("store: purchase " + transactionId + " completed");
            break;
        case CompleteOutcome::AlreadyCompleted:
            world_.log().warn("store: purchase " + transactionId + " was already completed; ignored");
            break;
        case CompleteOutcome::Unknown:
            world_.log().warn("store: no purchase " + transactionId + " to complete; ignored");
            break;
        case CompleteOutcome::Failed:
            break;  // logged by the ledger; still owed, delivered again
    }
}

void LocalStore::confirmPendingPurchase(const Product& product) {
    // The id is the one deliver put into the product, so the game has to confirm with the product
    // it was handed.
    complete(product.transactionID);
}

// ---- buying

void LocalStore::failPurchase(const std::string& productId, PurchaseFailureReason reason) {
    world_.log().info("store: purchase of " + productId + " failed: " + std::string(toString(reason)));
    soon([this, productId, reason] {
        if (auto listener = listener_.lock()) listener->OnPurchaseFailed(productFor(productId), reason);
    });
}

// Each refusal goes through failPurchase and reaches the listener on a later poll, never during
// this call. The order of the checks decides the reason given when several apply.
void LocalStore::initiatePurchase(const std::string& productId) {
    if (!initialized_) {
        world_.log().warn("store: a purchase before initialisation");
        return failPurchase(productId, PurchaseFailureReason::PurchasingUnavailable);
    }
    // paying_ covers the wait between "Buy" and the answer, when the sheet may already have gone
    // with its scene.
    if (paying_ || (sheet_ && sheet_->isOpen()))
        return failPurchase(productId, PurchaseFailureReason::ExistingPurchasePending);
    const Product* product = productWithID(productId);
    if (!product || !product->availableToPurchase)
        return failPurchase(productId, PurchaseFailureReason::ProductUnavailable);
    // Only non-consumables are refused as owned; other types may be bought again. The ledger
    // exists here, because initialized_ becomes true only with one open.
    if (product->definition.type == ProductType::NonConsumable && ledger_->owns(productId))
        return failPurchase(productId, PurchaseFailureReason::AlreadyOwned);

    PaymentSheet::Handlers handlers;
    handlers.buy = [this, productId] {
        // Set before the delay starts and cleared first thing in settlePayment, so one payment at
        // most is under way.
        paying_ = true;
        sheet_->showPaying();
        after(answerDelay(), [this, productId] { settlePayment(productId); });
    };
    handlers.cancel = [this, productId] { failPurchase(productId, PurchaseFailureReason::UserCancelled); };
    sheet_ = PaymentSheet::open(world_, product->metadata.localizedTitle,
                                product->metadata.localizedPriceString, std::move(handlers));
    if (!sheet_) {
        world_.log().warn("store: no scene to show the payment sheet on");
        failPurchase(productId, PurchaseFailureReason::PurchasingUnavailable);
    }
}

// The payment's answer. It stands even when the sheet went with its scene meanwhile: the player
// pressed "Buy", so a paid purchase must reach the game.
void LocalStore::settlePayment(const std::string& productId) {
    paying_ = false;
    std::optional<PurchaseFailureReason> failure;
    std::optional<std::string> transactionId;
    // A declined payment never reaches recordPaid, so the ledger holds only paid purchases. An
    // empty result from recordPaid becomes Unknown.
    if (failures_.declinePayments)
        failure = PurchaseFailureReason::PaymentDeclined;
    else if (!(transactionId =
                   ledger_->recordPaid(productId, productFor(productId).definition.type, nowSeconds())))
        failure = PurchaseFailureReason::Unknown;
    if (failure) {
        if (sheet_) sheet_->showFailure(failureText(*failure));
        return failPurchase(productId, *failure);
    }
    world_.log().info("store: purchase " + *transactionId + " of " + productId + " paid");
    if (sheet_) sheet_->close();
    const LedgerEntry entry{*transactionId, productId, productFor(productId).definition.type, false};
    // The ledger already lists this purchase, so it is marked as queued; otherwise a deliverOwed
    // before the next poll would queue it a second time.
    queued_.insert(entry.transactionId);
    soon([this, entry] {
        queued_.erase(entry.transactionId);
        deliver(entry, false);
    });
}

// ---- restoring

void LocalStore::restoreTransactions(std::function<void(bool)> done) {
    if (!initialized_) {
        world_.log().warn("store: restore before initialisation");
        // Even this refusal is answered later, so done never runs inside the caller's own call.
        soon([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // Each owned purchase is delivered as restored, then done(true) follows. True means the pass
    // was made, even if nothing was owned or the listener was gone.
    soon([this, done = std::move(done)] {
        for (const LedgerEntry& entry : ledger_->owned()) deliver(entry, true);
        if (done) done(true);
    });
}

}  // namespace zc
