// What the store's tests share: a private data folder, a headless World showing a menu-like
// scene, and a listener that records every callback the way the game's would receive them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/store/PurchaseService.h"
#include "tests/support/ScratchFolder.h"

namespace zc::storetest {

inline constexpr float kFrame = 1.0f / 60;

struct TempDir : ::zc::testing::ScratchFolder {
    TempDir() : ::zc::testing::ScratchFolder("zc-store") {}
};

// The game's eight products, registered in the shop's order.
inline ConfigurationBuilder gameProducts() {
    ConfigurationBuilder b;
    for (const char* id : {"coin_1", "coin_2", "coin_3", "coin_4", "coin_5", "coin_6", "coin_7"})
        b.AddProduct(id, ProductType::Consumable);
    b.AddProduct("no_ad", ProductType::NonConsumable);
    return b;
}

// A scene like the menu: a camera and a canvas of its own.
inline void registerScenes(World& world) {
    world.registerScene("menu", [](World& w) {
        w.createObject("Main Camera")->addComponent<Camera>();
        GameObject* canvas = w.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
    });
    world.registerScene("table", [](World& w) { w.createObject("Main Camera")->addComponent<Camera>(); });
}

struct Delivered {
    Product product;
    bool restored;
};

struct Failed {
    std::string productId;
    PurchaseFailureReason reason;
};

class RecordingListener : public StoreListener {
public:
    void OnInitialized(StoreController& c, StoreExtensions& e) override {
        controller = &c;
        extensions = &e;
        ++initialized;
    }
    void OnInitializeFailed(InitializationFailureReason reason) override { initFailures.push_back(reason); }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        delivered.push_back({args.purchasedProduct, args.restored});
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        failed.push_back({product.definition.id, reason});
    }

    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    StoreController* controller = nullptr;
    StoreExtensions* extensions = nullptr;
    int initialized = 0;
    std::vector<InitializationFailureReason> initFailures;
    std::vector<Delivered> delivered;
    std::vector<Failed> failed;
};

}  // namespace zc::storetest
