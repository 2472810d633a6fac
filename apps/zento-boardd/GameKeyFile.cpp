#include "apps/zento-boardd/GameKeyFile.h"

#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/RequestSignature.h"

namespace zc::boardd {

namespace {

// A name the store keeps as the game: printable, no spaces (they separate the fields).
bool isGameName(std::string_view text) {
    if (text.empty() || text.size() > board::kMaxIdBytes) return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u == 0x7f) return false;
    }
    return true;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

}  // namespace

GameKeysRead parseGameKeys(std::string_view text) {
    GameKeysRead read;
    std::set<std::string> publicKeys;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        const auto fields = fieldsOf(line);
        if (fields.empty()) continue;
        const auto refuse = [&](const std::string& why) {
            read.games.clear();
            read.error = "line " + std::to_string(lineNumber) + ": " + why;
            return read;
        };
        if (fields.size() != 3)
            return refuse("expected NAME PUBLICKEY PRIVATEKEY, found " + std::to_string(fields.size()) +
                          " fields");
        if (!isGameName(fields[0]))
            return refuse("the game name must be 1 to " + std::to_string(board::kMaxIdBytes) +
                          " printable characters without spaces");
        if (!board::isHexOfLength(fields[1], 32))
            return refuse("the public key is not 32 hexadecimal characters");
        if (!board::isHexOfLength(fields[2], 32))
            return refuse("the private key is not 32 hexadecimal characters");
        board::GameKey game{std::string(fields[0]), board::asciiLowered(fields[1]), std::string(fields[2])};
        // The service finds a game by its public key, so two games on one key would be one game.
        if (!publicKeys.insert(game.publicKey).second)
            return refuse("this public key is already on an earlier line");
        read.games.push_back(std::move(game));
    }
    if (read.games.empty()) read.error = "no games in it";
    return read;
}

GameKeysRead readGameKeysFile(const std::filesystem::path& file) {
    GameKeysRead read;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        read.error = "cannot read it: " + ec.message();
        return read;
    }
    if (size > kMaxGamesFileBytes) {
        read.error = "it is larger than " + std::to_string(kMaxGamesFileBytes) + " bytes";
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        read.error = "cannot open it";
        return read;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseGameKeys(text);
}

}  // namespace zc::boardd
