// zento-corvels: the game. Parses the flags, opens the player's data, starts the window (or
// the headless renderer) and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "apps/common/BrokenPipe.h"
#include "apps/zento-corvels/Options.h"
#include "content/GameContent.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "match/AutoPlayer.h"
#include "progression/GameSettings.h"
#include "progression/LevelManager.h"
#include "scenes/GameScenes.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/leaderboard/BoardConnector.h"
#include "services/prefs/DataFolderLock.h"
#include "services/prefs/FilePreferenceStore.h"
#include "services/prefs/UserDataDir.h"
#include "services/rooms/enet/RoomConnector.h"
#include "services/sharesheet/DesktopShareSheet.h"
#include "services/socialnet/EmbeddedSocial.h"
#include "services/socialnet/SocialConnector.h"
#include "services/store/LocalStore.h"
#include "services/store/StoreFailureSettings.h"
#include "trickgame/TrickAutoPlayer.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A stalled window (dragged, suspended) must not make the game clock leap.
constexpr float kLongestFrame = 0.1f;

void applyPlaySettings(zc::World& world, const zc::app::Options& options) {
    auto* settings = zc::LevelManager::getInstance(world);
    if (!settings) return;
    if (options.mode) settings->setGameMode(*zc::parseGameMode(*options.mode));
    if (options.bet) settings->setGameBet(*options.bet);
    if (options.room) settings->roomName = *options.room;
}

// Says, on stderr and (with a display) in a message window, that another copy holds the folder.
void refuseFolderInUse(const std::filesystem::path& dataDir, long holderPid, bool headless) {
    const std::string holder = holderPid > 0 ? " (process " + std::to_string(holderPid) + ")" : "";
    const std::string text = "Zento Corvels already runs with the data folder " + dataDir.string() + holder +
                             ".\nTo play a second player on this computer, give it a folder of its own:\n"
                             "    zento-corvels --data-dir DIR";
    std::cerr << "zento-corvels: " << text << '\n';
    if (!headless) zc::sdl::Backend::showMessage("Zento Corvels is already running", text);
}

// How the game serves the social network in-process when nothing answers at its address.
zc::social::ServeSocial inProcessSocial() {
    class Served final : public zc::social::InProcessSocial {
    public:
        explicit Served(std::unique_ptr<zc::social::EmbeddedSocial> service) : service_(std::move(service)) {}
        std::uint16_t port() const override { return service_->port(); }
        std::string identityPublicKey() const override { return service_->identityPublicKey(); }

    private:
        std::unique_ptr<zc::social::EmbeddedSocial> service_;
    };
    return [](const zc::social::ServeSocialOptions& serve,
              std::string* why) -> std::unique_ptr<zc::social::InProcessSocial> {
        zc::social::EmbeddedSocial::Options options;
        options.dataDir = serve.dataDir;
        options.bind = serve.bind;
        options.port = serve.port;
        options.log = serve.log;
        auto service = zc::social::EmbeddedSocial::start(options, why);
        if (!service) return nullptr;
        return std::make_unique<Served>(std::move(service));
    };
}

}  // namespace

int main(int argc, char** argv) {
    zc::app::ignoreBrokenPipes();
    zc::app::Options options;
    if (auto exitCode = zc::app::parseOptions(argc, argv, options)) return *exitCode;

    zc::World world(options.seed);
    world.timeScale = options.timeScale;

    // Diagnostics: warnings and errors on stderr, everything in the log file.
    const std::filesystem::path dataDir = zc::userDataDir(
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Before anything is read or written there: the folder belongs to one running copy.
    const zc::DataFolderLock folderLock = zc::DataFolderLock::acquire(dataDir);
    if (folderLock.state() == zc::DataFolderLock::State::InUse) {
        refuseFolderInUse(dataDir, folderLock.holderPid(), options.headless);
        return 1;
    }
    auto logFile = std::make_shared<std::ofstream>(dataDir / "zento-corvels.log", std::ios::app);
    world.log().setSink([logFile](zc::LogLevel level, std::string_view text) {
        if (level <= zc::LogLevel::Warn) std::cerr << zc::logLevelName(level) << ": " << text << '\n';
        if (*logFile) *logFile << zc::logLevelName(level) << ": " << text << '\n' << std::flush;
    });
    if (ec) world.log().warn("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    if (folderLock.state() == zc::DataFolderLock::State::Unavailable)
        world.log().warn("playing without a claim on the data folder, a second copy could use it too: " +
                         folderLock.problem());

    auto prefs = zc::FilePreferenceStore::open(dataDir / zc::kPreferenceFileName, world.log());
    world.provide<zc::PreferenceStore>(prefs.get());

    zc::sdl::VideoOptions video;
    video.assets = zc::content::gameAssets();
    video.headless = options.headless;
    video.width = options.windowWidth;
    video.height = options.windowHeight;
    video.fullscreen = options.fullscreen;
    video.mute = options.mute || options.headless;
    std::string error;
    auto backend = zc::sdl::Backend::create(video, world.log(), &error);
    if (!backend) {
        std::cerr << "zento-corvels: " << error << '\n';
        return 1;
    }
    backend->attach(world);
    world.platform().setAppVersion(ZC_VERSION);
    world.platform().setLinkOpener(options.linkOpener);

    // The match controller finds it as world.service<RoomService>(); nothing connects until a
    // match asks to.
    zc::rooms::connectRoomService(world, options.server,
                                  options.localPort.value_or(zc::rooms::kDefaultRoomPort));

    // Found or served once, here, before the leaderboard: it puts the service's identity key in
    // the data folder, where the embedded leaderboard reads it. The game finds it as
    // world.service<SocialNetwork>(), <SocialSignIn>() and <SocialSharing>().
    zc::social::SocialConnectOptions socialOptions;
    socialOptions.serve = inProcessSocial();
    zc::social::connectSocialNetwork(world, options.social, dataDir, options.appLink, socialOptions);

    // Found or served once, here; the progression object finds it as
    // world.service<LeaderboardClient>().
    zc::board::connectLeaderboard(world, options.board, dataDir);

    // The desktop has no share sheet: the game draws its own over the current scene.
    zc::DesktopShareSheet shareSheet(world);
    world.provide<zc::ShareSheet>(&shareSheet);

    // The desktop's own purchase store, its catalogue and ledger in the data folder; the shop
    // finds it as world.service<PurchaseService>(). Declared after the World so it goes first.
    zc::LocalStore store(world, dataDir, zc::StoreFailureSettings::fromEnvironment(world.log()));
    world.provide<zc::PurchaseService>(&store);

    // House adverts only, served on this machine; ZC_ADS_* set their fill and timings.
    zc::ads::LocalAdNetwork adNetwork(world, zc::ads::LocalAdSettings::fromEnvironment(world.log()));
    world.provide<zc::ads::AdNetwork>(&adNetwork);

    zc::scenes::registerGameScenes(world);
    zc::scenes::createPersistentObjects(world);
    applyPlaySettings(world, options);
    if (options.autoplay) {
        // Plays the local seat through the pointer, in every scene that follows.
        zc::GameObject* player = world.createObject("AutoPlayer");
        world.dontDestroyOnLoad(player);
        auto* autoPlayer = player->addComponent<zc::AutoPlayer>();
        autoPlayer->options.seed = options.seed.value_or(1);
        // A private match's creator starts as soon as one friend has joined.
        autoPlayer->options.startWhenPlayers = 2;
        // The same object plays the player's side of the offline trick game.
        player->addComponent<zc::TrickAutoPlayer>()->options.seed = options.seed.value_or(1);
    }
    world.loadScene(options.scene);

    long long frame = 0;
    double lastWall = backend->wallSeconds();
    // A headless run on its own embedded server lives on virtual time, as fast as it goes. A
    // real server keeps the wall clock and counts a client's messages per wall second, so
    // against one a headless run keeps to the wall too: game time at --time-scale times real
    // time, in steps of 1/60 s of game time.
    const bool pacedToWall = options.headless && options.server;
    const auto pacedStart = std::chrono::steady_clock::now();
    const std::chrono::duration<double> pacedFrame(double(kFrameSeconds) / double(world.timeScale));
    for (;;) {
        const double frameStart = backend->wallSeconds();
        if (!backend->pollEvents(world)) break;
        float dt = kFrameSeconds;
        if (pacedToWall) {
            dt = kFrameSeconds / world.timeScale;
            std::this_thread::sleep_until(
                pacedStart +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(pacedFrame * frame));
        } else if (!options.headless) {
            const double now = backend->wallSeconds();
            dt = std::min(float(now - lastWall), kLongestFrame);
            lastWall = now;
        }
        world.tick(dt);
        ++frame;
        const bool last = options.frames && frame >= *options.frames;
        // Headless runs draw only the frame they keep; a window draws every frame.
        if (!options.headless || (last && options.screenshot)) backend->render(world);
        if (last || world.platform().quitRequested()) break;
        // A window waits for its next frame whether or not the display has vertical sync.
        if (!options.headless) backend->waitForNextFrame(frameStart);
    }

    if (options.screenshot) {
        if (!backend->saveScreenshot(*options.screenshot, &error)) {
            std::cerr << "zento-corvels: cannot write the screenshot: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
