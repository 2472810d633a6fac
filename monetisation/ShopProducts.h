// The eight products the shop sells, in the order they are registered and shown: seven coin
// packs and the ad-free upgrade. Each names the progression setting that holds its XP.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "progression/LeaderBoardManager.h"
#include "services/store/PurchaseService.h"

namespace zc {

struct ShopProduct {
    std::string_view id;
    ProductType type;
    std::int32_t coins;  // 0 for the ad-free upgrade
    std::int32_t LeaderBoardManager::*xp;
};

inline constexpr std::size_t kShopProductCount = 8;
inline constexpr std::size_t kNoAdIndex = 7;

inline constexpr std::array<ShopProduct, kShopProductCount> kShopProducts{{
    {"coin_1", ProductType::Consumable, 10'000, &LeaderBoardManager::BUY_10K_COIN_XP},
    {"coin_2", ProductType::Consumable, 25'000, &LeaderBoardManager::BUY_25K_COIN_XP},
    {"coin_3", ProductType::Consumable, 50'000, &LeaderBoardManager::BUY_50K_COIN_XP},
    {"coin_4", ProductType::Consumable, 100'000, &LeaderBoardManager::BUY_100K_COIN_XP},
    {"coin_5", ProductType::Consumable, 250'000, &LeaderBoardManager::BUY_250K_COIN_XP},
    {"coin_6", ProductType::Consumable, 750'000, &LeaderBoardManager::BUY_750K_COIN_XP},
    {"coin_7", ProductType::Consumable, 1'000'000, &LeaderBoardManager::BUY_1000K_COIN_XP},
    {"no_ad", ProductType::NonConsumable, 0, &LeaderBoardManager::BUY_NO_AD_XP},
}};

// The product's place in kShopProducts; ids compare exactly (case matters).
std::optional<std::size_t> shopProductIndex(std::string_view id);
// Every product, in table order, for the store's initialisation.
ConfigurationBuilder shopConfiguration();

}  // namespace zc
