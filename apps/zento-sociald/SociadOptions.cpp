#include "apps/zento-sociald/SociadOptions.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>

#include <map>

#include "apps/common/CommandLine.h"
#include "services/prefs/UserDataDir.h"
#include "services/socialnet/EmbeddedSocial.h"

namespace zc::sociald {

namespace {

bool isIpAddress(const std::string& text) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

}  // namespace

std::optional<int> parseSociadOptions(int argc, char** argv, SociadOptions& o) {
    CLI::App cli{"zento-sociald: the local social network of Zento Corvels", "zento-sociald"};
    cli.set_version_flag("--version", std::string("zento-sociald ") + ZC_VERSION);

    const std::map<std::string, LogLevel> levels = {{"error", LogLevel::Error},
                                                    {"warn", LogLevel::Warn},
                                                    {"info", LogLevel::Info},
                                                    {"debug", LogLevel::Debug}};
    int port = o.port;
    std::string level = "info";
    std::string dataDir;
    std::string database;
    cli.add_option("--bind", o.bindAddress, "IP address to listen on; 0.0.0.0 serves every interface")
        ->capture_default_str();
    cli.add_option("--port", port, "TCP port to listen on; 0 picks a free one (the log says which)")
        ->capture_default_str()
        ->transform(flags::wholeNumberIn(0, 65535));
    cli.add_option("--db", database, "SQLite file of accounts, sessions and requests (default DATA-DIR/social.sqlite)");
    cli.add_option("--data-dir", dataDir,
                   "folder for the default database and the identity key pair (default "
                   "$XDG_DATA_HOME/zento-corvels)");
    cli.add_option("--log-level", level, "error|warn|info|debug")
        ->capture_default_str()
        ->transform(flags::oneOf({"error", "warn", "info", "debug"}));

    if (auto exitCode = flags::parseCommandLine(cli, argc, argv)) return exitCode;
    if (!isIpAddress(o.bindAddress))
        return flags::usageError("--bind", "expected an IP address such as 127.0.0.1 or 0.0.0.0, got " +
                                               flags::shown(o.bindAddress));
    o.port = std::uint16_t(port);
    o.logLevel = levels.at(level);
    o.dataDir = userDataDir(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    o.database = database.empty() ? o.dataDir / social::kSocialDatabaseFile : std::filesystem::path(database);
    return std::nullopt;
}

}  // namespace zc::sociald
