// zento-boardd as an operator runs it: flags, a signed save and a list over HTTP, a clean stop on
// SIGTERM and SIGINT, the records kept across a restart, games files (read, or refused without
// echoing a key), a missing or wrong identity key, and two processes sharing one PostgreSQL database.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/RequestSignature.h"
#include "tests/services/leaderboard/BoardTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ServiceProcess.h"
#include "tests/support/Subprocess.h"
#include "tests/support/UsageError.h"

namespace zc::board {
namespace {

using nlohmann::json;
using testing::TempDir;
using zc::testing::BadInvocation;
using BoarddProcess = zc::testing::ServiceProcess;
using zc::testing::isUsageError;
using zc::testing::runProcess;
using zc::testing::shownArgs;

// The public half travels in the game header and says which game is asking, while the private half
// only feeds the signature and is not sent. Tests search the service's output for the private
// half.
struct Keys {
    std::string publicKey;
    std::string privateKey;
};
const Keys kDefaultKeys{std::string(kDefaultGamePublicKey), std::string(kDefaultGamePrivateKey)};
// 32 hex digits each. The public key holds letters, so writing it in capitals in the games file
// test really changes it, and the two halves differ, so a search of the log for the private one
// can't match the public one.
const Keys kOwnKeys{"a0a1a2a3a4a5a6a7a8a9aaabacadaeaf", "b0b1b2b3b4b5b6b7b8b9babbbcbdbebf"};

// Unix time in whole seconds, used both for request timestamps and for the times in identity
// tokens. Another process reads these values, so they must come from the wall clock; a steady
// clock has no epoch that two programs could agree on.
std::int64_t wallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a test starts a process that reads it. Binary mode keeps line ends such as CRLF
    // exactly as given.
    std::ofstream(file, std::ios::binary) << text;
}

// What came back from one request. Check the status before indexing the body, which stays null
// when there was no answer and is a discarded value when the answer was not JSON.
struct Answer {
    int status = 0;  // 0: no answer
    json body;
};

// A request with its signature, kept apart from the sending so that a test can send the very same
// one twice, as the replay test does, or write it to a socket by hand. Changing a field after
// signing makes the signature stale.
struct Signed {
    std::string path;
    std::string body;
    std::string timestamp;
    std::string nonce;
    std::string signature;
};

Signed signFor(const Keys& keys, std::string_view path, std::string body) {
    // Each call draws a new nonce, so two requests with equal bodies are still different requests
    // to the service. The signature starts empty because it is computed from the other fields,
    // which must be in place first.
    Signed s{std::string(path), std::move(body), std::to_string(wallSeconds()), randomNonce(), {}};
    // If no signature can be made, the request goes out with an empty one, and the test sees a
    // refusal by the service instead of an exception here.
    s.signature = signRequest(keys.privateKey, "POST", s.path, s.timestamp, s.nonce, s.body).value_or("");
    return s;
}

// Sends the request exactly as it was signed and adds nothing to it. The keys supply only the game
// header here; the private key had its use in signFor.
Answer send(std::uint16_t port, const Keys& keys, const Signed& s) {
    httplib::Client client("127.0.0.1", port);
    // Both waits are bounded, so a service that hangs shows up as status 0 instead of blocking the
    // test run.
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Headers headers = {{std::string(kGameHeader), keys.publicKey},
                                      {std::string(kTimestampHeader), s.timestamp},
                                      {std::string(kNonceHeader), s.nonce},
                                      {std::string(kSignatureHeader), s.signature}};
    auto res = client.Post(s.path, headers, s.body, "application/json");
    if (!res) return {};
    // With exceptions turned off, a body that is not JSON becomes a discarded value, and the test
    // can still report the status.
    return {res->status, json::parse(res->body, nullptr, false)};
}

Answer post(std::uint16_t port, const Keys& keys, std::string_view path, std::string body) {
    return send(port, keys, signFor(keys, path, std::move(body)));
}

// The token is signed for the same player id as the score, so the two agree. Its times are now and
// ten minutes later (now + 600 seconds), which leaves ample room for a slow test.
std::string saveBody(const identity::KeyPair& identityKeys, const std::string& player, std::int64_t points) {
    const std::int64_t now = wallSeconds();
    return json{{"score",
                 {{"playername", "Ada"},
                  {"playerid", player},
                  {"points", points},
                  {"table", "highscores"},
                  {"source", "zento-corvels"}}},
                {"identity",
                 identity::signIdentityToken(identityKeys.privatePem, player, now, now + 600).value_or("")}}
        .dump();
}

const std::string kListBody = R"({"table":"highscores"})";

// Flags every start shares: a free port and nothing from the developer's own environment.
std::vector<std::string> startFlags(const std::filesystem::path& dataDir,
                                    std::vector<std::string> more = {}) {
    // Port 0 lets the system choose, so parallel runs don't collide. The real number is known only
    // once the process is up, which is why callers go through waitForPort before they send
    // anything.
    std::vector<std::string> flags = {"--port", "0", "--data-dir", dataDir.string()};
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}
// A games file named in this variable would replace the default pair, and the tests that sign with
// kDefaultKeys would then be refused.
const std::map<std::string, std::string> kCleanEnv = {{"ZC_BOARD_GAMES", ""}};

TEST(BoarddProgram, HelpNamesEveryFlagAndBadFlagsExitWithTwo) {
    const auto help = runProcess({ZC_BOARDD_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag :
         {"--bind", "--port", "--db", "--games", "--identity-key", "--data-dir", "--log-level"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

    // Each entry pairs bad arguments with the flag the message must name. 70000 is past the
    // highest port, 65535; 0x50 would be 80 in hexadecimal but only plain decimal is taken;
    // "sqlite:" has nothing after its prefix.
    const std::vector<BadInvocation> bad = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--port", "70000"}, "--port"},
        {{"--port", "0x50"}, "--port"},
        {{"--bind", "my-host"}, "--bind"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--db", "mysql://board:hunter2@db/board"}, "--db"},
        {{"--db", "sqlite:"}, "--db"},
    };
    for (const auto& [args, named] : bad) {
        SCOPED_TRACE(shownArgs(args));
        std::vector<std::string> argv = {ZC_BOARDD_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto r = runProcess(argv, kCleanEnv, 20);
        EXPECT_TRUE(isUsageError(r, named));
        // The mysql entry carries a password inside its URL. The message has to name --db without
        // repeating that part of the value.
        EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << r.err;
    }
}

TEST(BoarddProgram, SavesAndListsThenStopsCleanlyAndKeepsTheRecordAcrossARestart) {
    TempDir dir;
    const auto identityKeys = identity::makeKeyPair();
    ASSERT_TRUE(identityKeys);
    // No flag names this file: the service finds the key under this name in its data folder.
    // Without it the save below would be refused with 401.
    writeFile(dir.path() / "identity-public.pem", identityKeys->publicPem);
    const std::string save = saveBody(*identityKeys, "p-1", 1234);

    {
        // The inner block ends this process before the second one opens the same SQLite file, so
        // what the second one lists can only have come from disk.
        BoarddProcess boardd(ZC_BOARDD_BINARY, startFlags(dir.path()), kCleanEnv);
        const std::uint16_t port = boardd.waitForPort();
        ASSERT_NE(port, 0) << boardd.output();

        httplib::Client client("127.0.0.1", port);
        auto health = client.Get(std::string(kHealthPath));
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 200);
        EXPECT_EQ(json::parse(health->body, nullptr, false).value("status", ""), "ok");

        const Answer saved = post(port, kDefaultKeys, kSavePath, save);
        EXPECT_EQ(saved.status, 200) << saved.body.dump();
        const Answer listed = post(port, kDefaultKeys, kListPath, kListBody);
        // An ASSERT, because indexing a constant JSON value that lacks the key is undefined; a
        // failed list must end the test before the next line.
        ASSERT_EQ(listed.status, 200) << listed.body.dump();
        EXPECT_EQ(listed.body["total"], 1);

        EXPECT_EQ(boardd.stop(SIGTERM), 0) << boardd.output();
        // Taken after the stop, so the searches below also cover what was logged while serving and
        // shutting down.
        const std::string log = boardd.output();
        EXPECT_NE(log.find("sqlite:" + (dir.path() / "leaderboard.sqlite").string()), std::string::npos)
            << log;
        EXPECT_EQ(log.find(kDefaultKeys.privateKey), std::string::npos) << log;
        // The identity token is a credential as well, so it is pulled out of the request body and
        // looked for in the log just like the private key.
        EXPECT_EQ(log.find(json::parse(save)["identity"].get<std::string>()), std::string::npos) << log;
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "leaderboard.sqlite"));

    BoarddProcess again(ZC_BOARDD_BINARY, startFlags(dir.path()), kCleanEnv);
    const std::uint16_t port = again.waitForPort();
    ASSERT_NE(port, 0) << again.output();
    const Answer listed = post(port, kDefaultKeys, kListPath, kListBody);
    ASSERT_EQ(listed.status, 200) << listed.body.dump();
    // The size is checked first because the next two lines index element 0.
    ASSERT_EQ(listed.body["scores"].size(), 1u);
    EXPECT_EQ(listed.body["scores"][0]["playerid"], "p-1");
    EXPECT_EQ(listed.body["scores"][0]["points"], 1234);
    // The first run was ended with SIGTERM and this one with SIGINT; both must lead to exit code
    // 0.
    EXPECT_EQ(again.stop(SIGINT), 0) << again.output();
}

// Reads from the socket until the text holds `until` or the peer closes; bounded by the socket's
// receive time-out.
std::string readUntil(int fd, std::string_view until) {
    std::string text;
    char buffer[4096];
    // The whole text is searched again after each read, so a mark split over two reads is still
    // found, such as "\r\n" at the end of one and "\r\n" at the start of the next. The result may
    // hold more than the mark.
    while (text.find(until) == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the peer closed and a negative value means an error or the time-out. Either way
        // the caller gets what has arrived so far and must check it.
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    return text;
}

// A request already taken when the signal comes is answered before the process exits. Its
// headers ask for "100 Continue", whose arrival shows a worker holds the request; the body
// follows once the stop has begun.
TEST(BoarddProgram, ARequestInFlightAtSigtermIsAnsweredBeforeTheExit) {
    TempDir dir;
    BoarddProcess boardd(ZC_BOARDD_BINARY, startFlags(dir.path()), kCleanEnv);
    const std::uint16_t port = boardd.waitForPort();
    ASSERT_NE(port, 0) << boardd.output();

    // A plain socket lets the test hold back the body after the headers are sent, and so place the
    // signal between the two.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Twenty seconds for each receive, so a service that never answers fails the test and doesn't
    // hang it.
    timeval wait{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Signed whole before anything is sent: the signature covers the body, but it has to go out in
    // the headers, ahead of the body.
    const Signed list = signFor(kDefaultKeys, kListPath, kListBody);
    // Content-Length announces the body that is still to come, so the worker waits for it.
    // "Connection: close" ends the connection after this one answer, so no idle keep-alive is left
    // for the stopping service to wait on.
    const std::string head =
        "POST " + list.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(list.body.size()) +
        "\r\nExpect: 100-continue\r\n" + std::string(kGameHeader) + ": " + kDefaultKeys.publicKey + "\r\n" +
        std::string(kTimestampHeader) + ": " + list.timestamp + "\r\n" + std::string(kNonceHeader) + ": " +
        list.nonce + "\r\n" + std::string(kSignatureHeader) + ": " + list.signature + "\r\n\r\n";
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the whole
    // test program.
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), ssize_t(head.size()));
    ASSERT_NE(readUntil(fd, "\r\n\r\n").find("100 Continue"), std::string::npos);

    ::kill(boardd.pid(), SIGTERM);
    // The body must not go out before the service has acted on the signal. If it did, the request
    // could finish before the stop began and the test would prove nothing.
    ASSERT_TRUE(boardd.waitForOutput("stopping")) << boardd.output();
    ASSERT_EQ(::send(fd, list.body.data(), list.body.size(), MSG_NOSIGNAL), ssize_t(list.body.size()));
    // Reading up to the key in the body shows that the list itself arrived and not just a status
    // line.
    const std::string answer = readUntil(fd, "\"scores\"");
    ::close(fd);
    // The interim "100 Continue" was consumed by the earlier read, so this text begins with the
    // final status line.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    // The signal was already sent above; this call is here for the exit code, which must be 0 even
    // though a request was open at the time.
    EXPECT_EQ(boardd.stop(SIGTERM), 0) << boardd.output();
}

// A games file from the environment replaces the default pair. Its public keys may be written in
// capitals and its lines end in CRLF: the client's header is always lower case.
TEST(BoarddProgram, AGamesFileReplacesTheDefaultPair) {
    TempDir dir;
    std::string upperPublic = kOwnKeys.publicKey;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : upperPublic) c = char(std::toupper(static_cast<unsigned char>(c)));
    // One file tries several liberties at once: a comment line, an empty line, a leading tab, two
    // blanks between the keys, a comment after them, and CRLF throughout.
    writeFile(dir.path() / "games.txt", "# the games this board serves\r\n\r\n\town-game\t" + upperPublic +
                                            "  " + kOwnKeys.privateKey + "  # a comment after the keys\r\n");
    auto env = kCleanEnv;
    env["ZC_BOARD_GAMES"] = (dir.path() / "games.txt").string();
    BoarddProcess boardd(ZC_BOARDD_BINARY, startFlags(dir.path()), env);
    const std::uint16_t port = boardd.waitForPort();
    ASSERT_NE(port, 0) << boardd.output();

    EXPECT_EQ(post(port, kOwnKeys, kListPath, kListBody).status, 200);
    // The default pair must now be unknown, which shows that the file replaces it and does not
    // merely add to it.
    const Answer stranger = post(port, kDefaultKeys, kListPath, kListBody);
    EXPECT_EQ(stranger.status, 401);
    // The fallback of -1 keeps an answer without an error code from passing as the expected one.
    EXPECT_EQ(stranger.body.value("errorcode", -1), static_cast<int>(BoardError::UnknownGame));
    EXPECT_EQ(boardd.stop(SIGTERM), 0) << boardd.output();
    EXPECT_EQ(boardd.output().find(kOwnKeys.privateKey), std::string::npos);
}

// Without a usable identity key the service still serves lists and refuses every save; a private
// key given by mistake is not printed.
TEST(BoarddProgram, AMissingOrInvalidIdentityKeyIsAWarningAndSavesAreRefused) {
    const auto identityKeys = identity::makeKeyPair();
    ASSERT_TRUE(identityKeys);
    // nullopt means that no file is written at all. The last entry is the private half of the very
    // pair that signs the save below, so a service that derived the public key from it would
    // wrongly accept.
    const std::vector<std::pair<const char*, std::optional<std::string>>> keyFiles = {
        {"missing", std::nullopt},
        {"not PEM", std::string("not a key\n")},
        {"the private key", identityKeys->privatePem},
    };
    for (const auto& [what, contents] : keyFiles) {
        SCOPED_TRACE(what);
        // A new folder for each case, so the key file of one case can't be found by the next.
        TempDir dir;
        if (contents) writeFile(dir.path() / "identity-public.pem", *contents);
        BoarddProcess boardd(ZC_BOARDD_BINARY, startFlags(dir.path()), kCleanEnv);
        const std::uint16_t port = boardd.waitForPort();
        ASSERT_NE(port, 0) << boardd.output();
        EXPECT_EQ(post(port, kDefaultKeys, kListPath, kListBody).status, 200);
        // The token is properly signed and in date, so the refusal can only come from the
        // service's lack of a usable public key.
        const Answer save = post(port, kDefaultKeys, kSavePath, saveBody(*identityKeys, "p-1", 5));
        EXPECT_EQ(save.status, 401);
        EXPECT_EQ(save.body.value("errorcode", -1), static_cast<int>(BoardError::IdentityInvalid));
        EXPECT_EQ(boardd.stop(SIGTERM), 0);
        const std::string log = boardd.output();
        EXPECT_NE(log.find("warn: every save is refused"), std::string::npos) << log;
        // These words stand in the PEM header line, so they would show up if the service printed
        // the file's contents.
        EXPECT_EQ(log.find("PRIVATE KEY"), std::string::npos) << log;
    }
}

TEST(BoarddProgram, AMalformedGamesFileStopsTheStartNamingTheLineWithoutAKey) {
    const std::string good = "own-game " + kOwnKeys.publicKey + " " + kOwnKeys.privateKey + "\n";
    // Drops the first digit, leaving 31. It is also the tail of the full key, so searching for it
    // finds either form.
    const std::string shortKey = kOwnKeys.privateKey.substr(1);
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"a private key one digit short",
         "# games\n" + good + "\nother " + kDefaultKeys.publicKey + " " + shortKey, "line 4"},
        {"a private key that is no hex", "other " + kDefaultKeys.publicKey + " " + std::string(32, 'g'),
         "line 1"},
        {"a public key too long", "other " + kDefaultKeys.publicKey + "0 " + kOwnKeys.privateKey, "line 1"},
        {"the keys without a name", kOwnKeys.publicKey + " " + kOwnKeys.privateKey, "line 1"},
        {"a fourth field", "other " + kDefaultKeys.publicKey + " " + kOwnKeys.privateKey + " extra",
         "line 1"},
        {"one public key twice", good + "again " + kOwnKeys.publicKey + " " + kDefaultKeys.privateKey,
         "line 2"},
        {"nothing but comments", "# no games yet\n\n", "no games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir.path() / "games.txt", c.text);
        const auto r = runProcess({ZC_BOARDD_BINARY, "--port", "0", "--data-dir", dir.path().string(),
                                   "--games", (dir.path() / "games.txt").string()},
                                  kCleanEnv, 20);
        EXPECT_TRUE(r.exited);
        // Exit code 1 sets a bad file apart from bad flags, which exit with 2.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // All the secrets are searched for in each case, so a message that quotes a neighbouring
        // line is caught too.
        for (const std::string& key :
             {kOwnKeys.privateKey, kDefaultKeys.privateKey, shortKey, std::string(32, 'g')})
            EXPECT_EQ(r.err.find(key), std::string::npos) << r.err;
    }

    // The environment names the file when the flag does not.
    TempDir dir;
    writeFile(dir.path() / "games.txt",
              "# games\n" + good + "\nother " + kDefaultKeys.publicKey + " " + shortKey);
    const auto r = runProcess({ZC_BOARDD_BINARY, "--port", "0", "--data-dir", dir.path().string()},
                              {{"ZC_BOARD_GAMES", (dir.path() / "games.txt").string()}}, 20);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(shortKey), std::string::npos) << r.err;
}

// Two processes on one database see each other's records and share the replay registry.
TEST(BoarddProgram, TwoProcessesOnOnePostgresDatabaseShareRecordsAndNonces) {
    zc::testing::PrivatePostgres* server = nullptr;
    testing::usePostgres(server);
    // The skip or failure inside usePostgres only returns from that helper, so the test has to
    // return by itself.
    if (server == nullptr) return;
    const std::string database = testing::freshDatabase(*server);
    ASSERT_FALSE(database.empty());
    TempDir dir;
    const auto identityKeys = identity::makeKeyPair();
    ASSERT_TRUE(identityKeys);
    writeFile(dir.path() / "identity-public.pem", identityKeys->publicPem);
    // Both processes get identical flags, so they share the identity key in the data folder as
    // well as the database.
    const auto flags = startFlags(dir.path(), {"--db", server->url(database)});

    // Both are started before either is waited for, so they may prepare the new, empty database at
    // the same moment.
    BoarddProcess first(ZC_BOARDD_BINARY, flags, kCleanEnv);
    BoarddProcess second(ZC_BOARDD_BINARY, flags, kCleanEnv);
    const std::uint16_t firstPort = first.waitForPort();
    const std::uint16_t secondPort = second.waitForPort();
    ASSERT_NE(firstPort, 0) << first.output();
    ASSERT_NE(secondPort, 0) << second.output();
    EXPECT_NE(first.output().find("postgresql://"), std::string::npos) << first.output();

    EXPECT_EQ(post(firstPort, kDefaultKeys, kSavePath, saveBody(*identityKeys, "p-1", 77)).status, 200);
    // Signed once and sent twice, each time to a different process: timestamp, nonce and signature
    // are the same in both requests.
    const Signed list = signFor(kDefaultKeys, kListPath, kListBody);
    const Answer listed = send(secondPort, kDefaultKeys, list);
    ASSERT_EQ(listed.status, 200) << listed.body.dump();
    EXPECT_EQ(listed.body["total"], 1);
    // The second process has already taken this nonce. A registry held in each process's own
    // memory would let the first one accept it, so the refusal shows that it lives in the
    // database.
    const Answer replayed = send(firstPort, kDefaultKeys, list);
    EXPECT_EQ(replayed.status, 401);
    EXPECT_EQ(replayed.body.value("errorcode", -1), static_cast<int>(BoardError::ReplayedNonce));

    EXPECT_EQ(first.stop(SIGTERM), 0) << first.output();
    EXPECT_EQ(second.stop(SIGTERM), 0) << second.output();
}

}  // namespace
}  // namespace zc::board
