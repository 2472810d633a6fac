#include "apps/zento-boardd/BoarddOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string_view>

#include "apps/common/CommandLine.h"
#include "apps/common/ServiceFlags.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/PgBoardStore.h"
#include "services/prefs/UserDataDir.h"

namespace zc::boardd {

namespace {

bool isKnownStore(std::string_view text) {
    return text.starts_with("sqlite:") || text.starts_with("postgresql://") ||
           text.starts_with("postgres://");
}

}  // namespace

std::optional<int> parseBoarddOptions(int argc, char** argv, BoarddOptions& o) {
    CLI::App cli{"zento-boardd: the leaderboard service of Zento Corvels", "zento-boardd"};
    cli.set_version_flag("--version", std::string("zento-boardd ") + ZC_VERSION);

    int port = o.port;
    std::string level = "info";
    std::string dataDir;
    std::string database;
    std::string gamesFile;
    std::string identityKey;
    flags::addHttpListenOptions(cli, o.bindAddress, port);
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
    flags::addLogLevelOption(cli, level);

    if (auto exitCode = flags::parseCommandLine(cli, argc, argv)) return exitCode;
    if (auto exitCode = flags::checkIpBindAddress(o.bindAddress)) return exitCode;
    // The value may carry a password, so only its redacted form is ever shown.
    if (!database.empty() && !isKnownStore(database))
        return flags::usageError("--db", "expected sqlite:PATH, postgresql://... or postgres://..., got " +
                                             flags::shown(board::redactPostgresUrl(database)));
    if (database == "sqlite:")
        return flags::usageError("--db", "sqlite: needs a file path, as in sqlite:board.sqlite");

    o.port = std::uint16_t(port);
    o.logLevel = flags::logLevelNamed(level);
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
