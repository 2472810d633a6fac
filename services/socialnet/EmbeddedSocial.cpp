/*
 * Starts a whole social service inside the process and ties its parts into one owned object.
 * start() prepares the identity keys, the database's folder, the store and the service in that
 * order, then binds the port and serves only after that; the first step that fails ends it with
 * null and a reason. RunningSocial owns the store, the service working on it and the HTTP server
 * in front of both.
 */
#include "services/socialnet/EmbeddedSocial.h"

#include <system_error>

#include "services/socialnet/IdentityKeyFiles.h"
#include "services/socialnet/SocialHttpServer.h"
#include "services/socialnet/SocialStore.h"

namespace zc::social {
namespace {

class RunningSocial final : public EmbeddedSocial {
public:
    // publicKey_ is copied before config is moved into the service: members are initialised in
    // declaration order, which puts it first.
    RunningSocial(std::unique_ptr<SocialStore> store, SocialServiceConfig config, Log::Sink log)
        : publicKey_(config.identityKeys.publicPem),
          store_(std::move(store)),
          service_(std::make_unique<SocialService>(*store_, std::move(config))),
          http_(std::make_unique<SocialHttpServer>(*service_, std::move(log))) {}

    ~RunningSocial() override {
        // Requests in flight finish before the service and the store they use go away.
        http_->stop();
    }

    bool bind(const std::string& address, std::uint16_t port, std::string* error) {
        if (!http_->bind(address, port, error)) return false;
        // The port is read back from the server, since a requested port of 0 is not the one it
        // ends up with.
        service_->setPublicBase(publicBaseFor(address, http_->port()));
        return true;
    }
    void start() { http_->start(); }
    std::uint16_t port() const override { return http_->port(); }
    const std::string& identityPublicKey() const override { return publicKey_; }

private:
    std::string publicKey_;
    // These three are destroyed in reverse order, so each goes before the one it refers to.
    std::unique_ptr<SocialStore> store_;
    std::unique_ptr<SocialService> service_;
    std::unique_ptr<SocialHttpServer> http_;
};

}  // namespace

std::unique_ptr<EmbeddedSocial> EmbeddedSocial::start(const Options& options, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::unique_ptr<EmbeddedSocial> {
        if (error) *error = why;
        return nullptr;
    };
    if (options.dataDir.empty()) return fail("no data folder is set");
    if (!startSodium()) return fail("libsodium cannot start");
    std::string why;
    auto keys = loadOrMakeIdentityKeys(options.dataDir, &why);
    if (!keys) return fail("identity key: " + why);

    const auto databaseFile =
        options.databaseFile.empty() ? options.dataDir / kSocialDatabaseFile : options.databaseFile;
    // A bare file name has no parent folder to create. SQLite does not make missing folders
    // itself.
    if (const auto folder = databaseFile.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    }
    auto opened = SocialStore::open(databaseFile);
    if (!opened.ok()) return fail(opened.message);

    SocialServiceConfig config;
    config.identityKeys = std::move(*keys);
    config.passwordCost = options.passwordCost;
    config.clock = options.clock;
    config.log = options.log;
    auto social = std::make_unique<RunningSocial>(std::move(opened.value), std::move(config), options.log);
    if (!social->bind(options.bind, options.port, &why)) return fail(why);
    social->start();
    return social;
}

}  // namespace zc::social
