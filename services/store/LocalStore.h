// The desktop's own store: behaves like a phone platform's from the game's side, with its
// catalogue (StoreCatalogue) and purchase ledger (PurchaseLedger) in the data directory and
// its own payment sheet (PaymentSheet) over the current scene.
//
// A purchase goes: initiatePurchase opens the sheet; "Buy" takes the payment (after the failure
// settings' delay); the ledger records it as paid; only then the sheet closes and the game hears
// ProcessPurchase with the transaction id. Owed purchases (paid, not completed) are delivered
// after each OnInitialized, so one paid in a run that died before crediting it arrives in the
// next run.
//
// Callbacks run from a frame poller of the store's own during tick (not World::post, so a delayed
// answer waits on World time, which tests advance in fixed frames), never inside the call that
// caused them. The store must be used on the World's thread, must not outlive its World and must
// not be destroyed from inside one of its own callbacks.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/store/PurchaseLedger.h"
#include "services/store/PurchaseService.h"
#include "services/store/StoreFailureSettings.h"

namespace zc {

class World;
class PaymentSheet;

class LocalStore final : public PurchaseService {
public:
    LocalStore(World& world, std::filesystem::path dataDir, StoreFailureSettings failures = {});
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    void initialize(std::weak_ptr<StoreListener> listener, const ConfigurationBuilder& builder) override;
    bool isInitialized() const override { return initialized_; }
    void setListener(std::weak_ptr<StoreListener> listener) override;

    const std::vector<Product>& products() const override { return products_; }
    void initiatePurchase(const std::string& productId) override;
    void confirmPendingPurchase(const Product& product) override;
    void restoreTransactions(std::function<void(bool)> done) override;

private:
    struct Due {
        double at;
        std::function<void()> fn;
    };

    void after(double seconds, std::function<void()> fn);
    void soon(std::function<void()> fn) { after(0, std::move(fn)); }
    void poll();
    double answerDelay() const;

    void answerInitialize();
    void deliverOwed();
    void deliver(const LedgerEntry& entry, bool restored);
    void complete(const std::string& transactionId);
    void settlePayment(const std::string& productId);
    void failPurchase(const std::string& productId, PurchaseFailureReason reason);
    Product productFor(const std::string& productId) const;
    std::int64_t nowSeconds() const;

    World& world_;
    std::filesystem::path dataDir_;
    StoreFailureSettings failures_;
    std::string pollerName_;

    std::unique_ptr<PurchaseLedger> ledger_;
    std::vector<Product> products_;
    std::weak_ptr<StoreListener> listener_;
    bool initialized_ = false;

    std::shared_ptr<PaymentSheet> sheet_;
    bool paying_ = false;
    std::set<std::string> queued_;  // transactions waiting in due_ for delivery
    std::vector<Due> due_;
};

}  // namespace zc
