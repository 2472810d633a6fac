// The in-app purchase service the game sells through, shaped like a phone platform's store: the
// game registers its products, initialises with a listener, starts purchases by product id and
// answers each delivered purchase with complete or pending.
//
// Every callback reaches the listener on the World's thread during tick, never inside the call
// that caused it, so a listener may start a purchase from anywhere without being re-entered.
// The listener is held weakly: a listener that is gone hears nothing. A paid purchase that finds
// no listener is not lost; it stays pending and is delivered to the next listener (setListener)
// or at the next initialisation. The game should therefore hand in a listener that outlives its
// scenes, so a purchase completing after a scene change is credited at once.
//
// A purchase is delivered through ProcessPurchase until the game answers Complete: an answer of
// Pending keeps it owed (the game confirms it later with confirmPendingPurchase, or it is
// delivered again at the next initialisation). A completed purchase is never delivered again,
// except that restoreTransactions delivers the non-consumables the player owns once more.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

enum class ProductType {
    Consumable,     // bought again and again (coin packs)
    NonConsumable,  // owned for good once bought (the ad-free upgrade)
};

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store says about a product, in the player's locale.
struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedPriceString;  // "$0.99", shown as it is on the shop's buttons
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Set on a product handed to ProcessPurchase: the purchase's own id in the store's ledger.
    std::string transactionID;
};

struct PurchaseEventArgs {
    Product purchasedProduct;
    // True when the purchase is delivered again by restoreTransactions (already credited once).
    bool restored = false;
};

// The game's answer to ProcessPurchase.
enum class PurchaseProcessingResult {
    Complete,  // credited: the store forgets it (a non-consumable stays owned)
    Pending,   // not yet: delivered again later until confirmed
};

enum class InitializationFailureReason {
    PurchasingUnavailable,  // the store cannot sell at all right now
    NoProductsAvailable,    // none of the registered products is in the catalogue
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,    // not initialised, no scene to show the payment sheet on, or no ledger
    ExistingPurchasePending,  // a payment sheet is already open
    ProductUnavailable,       // unknown id, or not offered right now
    AlreadyOwned,             // a non-consumable bought before: restore it instead
    PaymentDeclined,
    UserCancelled,
    Unknown,  // the purchase could not be recorded; nothing was charged
};

std::string_view toString(InitializationFailureReason reason);
std::string_view toString(PurchaseFailureReason reason);

// What the game registers before initialising, in the order the shop lists them.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products_.push_back({std::move(id), type});
        return *this;
    }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

// Handed to OnInitialized; stays valid as long as the service.
class StoreController {
public:
    virtual ~StoreController() = default;
    // The registered products in registration order, with the catalogue's titles and prices.
    virtual const std::vector<Product>& products() const = 0;
    // nullptr for an id that was not registered. Ids compare exactly.
    const Product* productWithID(std::string_view id) const {
        for (const Product& p : products())
            if (p.definition.id == id) return &p;
        return nullptr;
    }
    // Opens the store's payment sheet; the outcome arrives in ProcessPurchase or OnPurchaseFailed.
    virtual void initiatePurchase(const std::string& productId) = 0;
    // Completes a purchase the game answered Pending (by the product's transactionID). A second
    // completion of the same transaction is ignored.
    virtual void confirmPendingPurchase(const Product& product) = 0;
};

// The part of a store that differs between platforms, as the game's extension provider.
class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
    // Delivers every owned non-consumable through ProcessPurchase again (restored = true), then
    // calls done(true). done(false) when the store is not initialised.
    virtual void restoreTransactions(std::function<void(bool)> done) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService : public StoreController, public StoreExtensions {
public:
    // Answers OnInitialized (then delivers every purchase still owed) or OnInitializeFailed.
    // Calling it again re-registers the products and answers again.
    virtual void initialize(std::weak_ptr<StoreListener> listener, const ConfigurationBuilder& builder) = 0;
    virtual bool isInitialized() const = 0;
    // Another listener from now on; purchases still owed are delivered to it.
    virtual void setListener(std::weak_ptr<StoreListener> listener) = 0;
};

}  // namespace zc
