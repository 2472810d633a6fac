#include "apps/zento-boardd/BoarddOptions.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <map>
#include <string_view>

#include "apps/common/CommandLine.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/PgBoardStore.h"
#include "services/prefs/UserDataDir.h"

namespace zc::boardd {

namespace {

bool isIpAddress(const std::string& text) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

bool isKnownStore(std::string_view text) {
    return text.starts_with("sqlite:") || text.starts_with("postgresql://") ||
           text.starts_with("postgres://");
}

}  // namespace

std::optional<int> parseBoarddOptions(int argc, char** argv, BoarddOptions& o) {
    CLI::App cli{"zento-boardd: the leaderboard service of Zento Corvels", "zento-boardd"};
    cli.set_version_flag("--version", std::string("zento-boardd ") + ZC_VERSION);

    const std::map<std::string, LogLevel> levels = {{"error", LogLevel::Error},
                                                    {"warn", LogLevel::Warn},
                                                    {"info", LogLevel::Info},
                                                    {"debug", LogLevel::Debug}};
    int port = o.port;
    std::string level = "info";
    std::string dataDir;
    std::string database;
    std::string gamesFile;
    std::string identityKey;
    cli.add_option("--bind", o.bindAddress, "IP address to listen on; 0.0.0.0 serves every interface")
        ->capture_default_str();
    cli.add_option("--port", port, "TCP port to listen on; 0 picks a free one (the log says which)")
        ->capture_default_str()
        ->transform(flags::wholeNumberIn(0, 65535));
    cli.add_option("--db", database,
                   "sqlite:PATH, or postgresql://USER:PASSWORD@HOST:PORT/DATABASE for several processes "
                   "sharing one database (default sqlite:DATA-DIR/leaderboard.sqlite)");
    cli.add_option("--games", gamesFile,
                   "file of game key pairs, one \"NAME PUBLICKEY PRIVATEKEY\" a line (default $" +
                       std::string(kGamesFileVariable) + ", else the game's default pair)");
    cli.add_option("--identity-key", identityKey,
                   "PEM file with the social network's public key (default DATA-DIR/identity-public.pem)");
    cli.add_option("--data-dir", dataDir,
                   "folder for the default database and key (default "
                   "$XDG_DATA_HOME/zento-corvels)");
    cli.add_option("--log-level", level, "error|warn|info|debug")
        ->capture_default_str()
        ->transform(flags::oneOf({"error", "warn", "info", "debug"}));

    if (auto exitCode = flags::parseCommandLine(cli, argc, argv)) return exitCode;
    if (!isIpAddress(o.bindAddress))
        return flags::usageError("--bind", "expected an IP address such as 127.0.0.1 or 0.0.0.0, got " +
                                               flags::shown(o.bindAddress));
    // The value may carry a password, so only its redacted form is ever shown.
    if (!database.empty() && !isKnownStore(database))
        return flags::usageError("--db", "expected sqlite:PATH, postgresql://... or postgres://..., got " +
                                             flags::shown(board::redactPostgresUrl(database)));
    if (database == "sqlite:")
        return flags::usageError("--db", "sqlite: needs a file path, as in sqlite:board.sqlite");

    o.port = std::uint16_t(port);
    o.logLevel = levels.at(level);
    o.dataDir = userDataDir(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    o.database = database.empty() ? "sqlite:" + (o.dataDir / "leaderboard.sqlite").string() : database;
    o.identityKey =
        identityKey.empty() ? o.dataDir / "identity-public.pem" : std::filesystem::path(identityKey);
    if (!gamesFile.empty()) {
        o.gamesFile = gamesFile;
    } else if (const char* fromEnv = std::getenv(kGamesFileVariable);
               fromEnv != nullptr && *fromEnv != '\0') {
        o.gamesFile = fromEnv;
    }
    return std::nullopt;
}

}  // namespace zc::boardd
