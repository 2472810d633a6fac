// The local store's catalogue: the title and price the store shows for each product id, and
// whether it is offered. Built-in defaults cover the game's eight products; a settings file in
// the data directory may change any of them:
//
//   { "products": [ { "id": "coin_1", "title": "10,000 Coins", "price": "$0.99", "available": true } ] }
//
// The file is outside input. A file that cannot be read or is not such an object is logged and
// the defaults are used; a bad entry is logged and skipped, the others still count. Missing
// fields keep the default's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

class Log;

inline constexpr std::string_view kStoreCatalogueFileName = "store_catalogue.json";

struct CatalogueEntry {
    std::string id;
    std::string title;
    std::string price;
    bool available = true;
};

class StoreCatalogue {
public:
    static StoreCatalogue defaults();
    // The defaults with the file's entries laid over them; a missing file is no error.
    static StoreCatalogue load(const std::filesystem::path& file, Log& log);

    const CatalogueEntry* find(std::string_view id) const;
    const std::vector<CatalogueEntry>& entries() const { return entries_; }

private:
    std::vector<CatalogueEntry> entries_;
};

}  // namespace zc
