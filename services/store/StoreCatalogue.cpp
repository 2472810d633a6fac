#include "services/store/StoreCatalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace zc {

namespace {

// A catalogue is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxTextLength = 64;

// A title or price shown on the sheet and the shop's buttons: short and free of control bytes.
bool isShowable(const std::string& text) {
    if (text.empty() || text.size() > kMaxTextLength) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log.warn("store: " + file.string() + " is not a file; the built-in catalogue is used");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        log.warn("store: " + file.string() + " is unreadable or too large; the built-in catalogue is used");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        log.warn("store: cannot read " + file.string() + "; the built-in catalogue is used");
        return std::nullopt;
    }
    return text;
}

}  // namespace

StoreCatalogue StoreCatalogue::defaults() {
    StoreCatalogue c;
    c.entries_ = {
        {"coin_1", "10,000 Coins", "$0.99", true},     {"coin_2", "25,000 Coins", "$1.99", true},
        {"coin_3", "50,000 Coins", "$3.99", true},     {"coin_4", "100,000 Coins", "$6.99", true},
        {"coin_5", "250,000 Coins", "$14.99", true},   {"coin_6", "750,000 Coins", "$39.99", true},
        {"coin_7", "1,000,000 Coins", "$49.99", true}, {"no_ad", "No Ads", "$2.99", true},
    };
    return c;
}

const CatalogueEntry* StoreCatalogue::find(std::string_view id) const {
    for (const auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

StoreCatalogue StoreCatalogue::load(const std::filesystem::path& file, Log& log) {
    StoreCatalogue c = defaults();
    const std::optional<std::string> text = readSmallFile(file, log);
    if (!text) return c;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        log.warn("store: " + file.string() + " is not a catalogue; the built-in catalogue is used");
        return c;
    }
    std::size_t index = 0;
    for (const auto& item : doc["products"]) {
        const std::string where = "store: catalogue entry " + std::to_string(index++);
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) {
            log.warn(where + " has no product id; skipped");
            continue;
        }
        const std::string id = item["id"].get<std::string>();
        CatalogueEntry* entry = nullptr;
        for (auto& e : c.entries_)
            if (e.id == id) entry = &e;
        if (!entry) {
            log.warn(where + " names no product of the game; skipped");
            continue;
        }
        CatalogueEntry changed = *entry;
        bool good = true;
        for (const char* field : {"title", "price"}) {
            if (!item.contains(field)) continue;
            const auto& v = item[field];
            if (!v.is_string() || !isShowable(v.get<std::string>())) {
                good = false;
                break;
            }
            (std::string_view(field) == "title" ? changed.title : changed.price) = v.get<std::string>();
        }
        if (item.contains("available")) {
            if (item["available"].is_boolean())
                changed.available = item["available"].get<bool>();
            else
                good = false;
        }
        if (!good) {
            log.warn(where + " (" + id + ") has a bad title, price or available flag; skipped");
            continue;
        }
        *entry = changed;
    }
    return c;
}

}  // namespace zc
