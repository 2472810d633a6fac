// A game process in miniature for the store's crash test: a headless World on a data folder,
// the local store initialised with the game's products.
//
//   store_purchase_helper <data-dir> buy <product>   buys through the sheet (pressing "Buy" as the
//                                                    player would), prints the delivery, then hangs
//                                                    without answering, to be killed
//   store_purchase_helper <data-dir> collect         prints every purchase delivered within a
//                                                    second of World time, completes each, exits
//
// Each delivery is one line on stdout: "DELIVERED <product> <transaction>".
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "services/store/LocalStore.h"
#include "services/store/PaymentSheet.h"
#include "tests/services/store/StoreTestSupport.h"

namespace {

using namespace zc;

class PrintingListener : public storetest::RecordingListener {
public:
    bool hang = false;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        std::printf("DELIVERED %s %s\n", args.purchasedProduct.definition.id.c_str(),
                    args.purchasedProduct.transactionID.c_str());
        std::fflush(stdout);
        // Killed here: told of the purchase, never answered.
        while (hang) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return PurchaseProcessingResult::Complete;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data-dir> buy <product> | collect\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    World world(1);
    storetest::registerScenes(world);
    world.loadScene("menu");
    LocalStore store(world, argv[1]);
    auto listener = std::make_shared<PrintingListener>();
    store.initialize(listener, storetest::gameProducts());
    for (int i = 0; i < 3; ++i) world.tick(storetest::kFrame);
    if (!store.isInitialized()) {
        std::fprintf(stderr, "the store did not initialise\n");
        return 1;
    }
    if (mode == "buy" && argc == 4) {
        listener->hang = true;
        store.initiatePurchase(argv[3]);
        GameObject* buy = world.findObject("BuyButton");
        if (!buy) {
            std::fprintf(stderr, "no payment sheet\n");
            return 1;
        }
        buy->getComponent<ui::Button>()->click();
    } else if (mode != "collect") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    for (int i = 0; i < 60; ++i) world.tick(storetest::kFrame);
    return mode == "buy" ? 1 : 0;  // a buy that got here was never delivered
}
