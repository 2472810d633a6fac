/*
 * Runs a throwaway PostgreSQL server through shell commands and sends SQL to it over libpq. The
 * first call of shared() runs start(), which makes a scratch directory, fills its data folder from
 * a cached template or with initdb, forks the watchdog and then tries ports through startServer().
 * dir_ and port_ carry the state: paths and command lines are built from dir_, and url() from
 * port_. stop() undoes all of it and resets what it released, so a failed start and the destructor
 * can both call it.
 */
#include "tests/support/PrivatePostgres.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace zc::testing {

namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// initdb refuses to run as root, so as root the server's commands run as the postgres user.
std::string asServerUser(const std::string& command) {
    if (!runningAsRoot()) return command;
    // The command goes between single quotes, so it may hold double quotes, as startServer's -o
    // does, but no single quote.
    return "su postgres -s /bin/sh -c '" + command + "'";
}

// Runs a shell command, its output into `outFile`; answers whether it exited with 0.
bool shell(const std::string& command, const std::string& outFile) {
    // The redirection is added outside the quotes of asServerUser, so the calling user opens the
    // file, not postgres.
    const std::string full = command + " >" + outFile + " 2>&1";
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A shell that could not be executed (127) and one ended by a signal both count as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string tail(const std::string& file, std::size_t maxChars = 1500) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // A file of 2000 characters gives substr(500), its last 1500; one that cannot be opened gives
    // an empty string.
    return s.size() > maxChars ? s.substr(s.size() - maxChars) : s;
}

// The paths go into shell commands unquoted, so they may hold only plain characters.
bool plainPath(const std::string& path) {
    for (const char c : path)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '.'))
            return false;
    // An empty path answers false too, so the empty result of a failed helper is refused by the
    // same check.
    return !path.empty();
}

std::string makeScratchDir(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    // mkdtemp makes the directory for its owner alone, so as root it must be handed to postgres
    // before the server's commands can write in it.
    if (runningAsRoot()) {
        const passwd* pg = ::getpwnam("postgres");
        if (pg == nullptr || ::chown(pattern.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
            std::filesystem::remove_all(pattern);
            return {};
        }
    }
    return pattern;
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose an unused port, which getsockname then reads back. The socket
    // is closed before returning, so the port is not reserved; 0 as the answer means failure.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Trust authentication is what lets url() name the user zc without a password, and -U makes zc the
// superuser, so freshDatabase may create databases.
std::string initdbCommand(const std::string& dataDir) {
    return kBin + "initdb -D " + dataDir + " -A trust -U zc -E UTF8 --locale=C --no-sync";
}

// The initdb result shared by every server of this machine user: made once, then only copied.
// Built aside and renamed into place, so a binary starting at the same moment never copies half.
std::string templateDir(std::string* why) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("zc-pg15-template-" + std::to_string(::geteuid())))
            .string();
    // PG_VERSION marks a finished template, because the directory only gets this name by the
    // rename below. User id 1000 gets zc-pg15-template-1000.
    if (std::filesystem::exists(dir + "/PG_VERSION")) return dir;
    const std::string scratch = makeScratchDir("zc-pg15-init-");
    if (scratch.empty() || !plainPath(scratch)) {
        *why = "cannot make a scratch directory for initdb";
        return {};
    }
    const bool made = shell(asServerUser(initdbCommand(scratch + "/data")), scratch + "/initdb.out");
    if (!made) *why = "initdb failed: " + tail(scratch + "/initdb.out");
    // The rename fails when another binary has already put its template there. That is no error:
    // theirs is used, and ours goes with the scratch directory.
    if (made && ::rename((scratch + "/data").c_str(), dir.c_str()) != 0 &&
        !std::filesystem::exists(dir + "/PG_VERSION"))
        *why = "cannot keep the initdb template at " + dir;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return std::filesystem::exists(dir + "/PG_VERSION") ? dir : std::string();
}

// PQfinish is due even for a connection that failed to open, so the deleter covers the early
// return in execute() as well.
struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};

}  // namespace

bool PrivatePostgres::installed() {
    return ::access((kBin + "initdb").c_str(), X_OK) == 0;
}

PrivatePostgres* PrivatePostgres::shared(std::string* why) {
    // Both statics are set up once per process. A failed start is remembered as well: later calls
    // do not try again but get null and the same reason.
    static std::string failure;
    static std::unique_ptr<PrivatePostgres> server = [] {
        if (!installed()) {
            failure = kNotInstalled;
            return std::unique_ptr<PrivatePostgres>();
        }
        std::unique_ptr<PrivatePostgres> s(new PrivatePostgres());
        if (!s->start(&failure)) s.reset();
        return s;
    }();
    if (!server && why) *why = failure;
    return server.get();
}

bool PrivatePostgres::start(std::string* why) {
    dir_ = makeScratchDir("zc-pg-");
    if (dir_.empty() || !plainPath(dir_)) {
        *why = "cannot make a plain scratch directory for the test server";
        return false;
    }
    const std::string data = dir_ + "/data";
    std::string templateWhy;
    std::string tmpl = templateDir(&templateWhy);
    if (!plainPath(tmpl)) tmpl.clear();
    // cp -a keeps the owner and the private mode of the template, which the server insists on for
    // its data directory.
    bool ready = !tmpl.empty() && shell(asServerUser("cp -a " + tmpl + " " + data), dir_ + "/copy.out");
    if (!ready) {
        // No usable template: a server of our own from scratch.
        std::error_code ec;
        // A copy that broke off may have left files, and initdb refuses a directory that is not
        // empty.
        std::filesystem::remove_all(data, ec);
        ready = shell(asServerUser(initdbCommand(data)), dir_ + "/initdb.out");
        if (!ready) {
            *why = "initdb failed: " + (templateWhy.empty() ? tail(dir_ + "/initdb.out") : templateWhy);
            stop();
            return false;
        }
    }

    // The watchdog waits for the end of this process (its pipe closes however we die) and then
    // stops the server and removes the scratch directory.
    int fds[2];
    // O_CLOEXEC keeps the write end out of the server and the other commands started here; a copy
    // held by the server would keep the pipe open after this process is gone. Without a pipe or a
    // fork the server still starts, just with no watchdog.
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        // The semicolon lets rm run even when there is no server to stop. An immediate stop skips
        // the shutdown checkpoint, which is no loss for data about to be deleted.
        const std::string cleanup = asServerUser(kBin + "pg_ctl -D " + data + " -m immediate stop") +
                                    " >/dev/null 2>&1; rm -rf " + dir_;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setsid();  // a Ctrl-C on the test's terminal must not end the watchdog before it cleans up
            ::close(fds[1]);
            // Nothing is written to the pipe, so the read ends at end of file. The child has
            // closed its own write end above, or that would never come.
            char c;
            while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::execl("/bin/sh", "sh", "-c", cleanup.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        if (pid > 0) {
            watchdogPid_ = pid;
            watchdogPipe_ = fds[1];
        } else {
            ::close(fds[1]);
        }
    }

    // Another binary may take the free port between our look and the server's bind: try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // startServer reads port_, so it is set first; a 0 from freePort uses up one of the five
        // attempts.
        port_ = freePort();
        if (port_ != 0 && startServer(why)) return true;
    }
    stop();
    return false;
}

bool PrivatePostgres::startServer(std::string* why) {
    // -k puts the Unix socket into the scratch directory instead of the system's default place.
    // The three settings turned off give up crash durability for speed.
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                                " -c full_page_writes=off";
    // -w waits, for up to 30 seconds, until the server is ready, so on success url() can be used
    // at once.
    const std::string command =
        kBin + "pg_ctl -D " + dir_ + "/data -o \"" + options + "\" -l " + dir_ + "/log -w -t 30 start";
    if (shell(asServerUser(command), dir_ + "/start.out")) return true;
    *why = "the test server did not start: " + tail(dir_ + "/start.out") + "\n" + tail(dir_ + "/log");
    return false;
}

void PrivatePostgres::stop() {
    if (!dir_.empty()) {
        // The server keeps postmaster.pid while it runs, so a start that failed before launching
        // it skips pg_ctl.
        if (std::filesystem::exists(dir_ + "/data/postmaster.pid"))
            shell(asServerUser(kBin + "pg_ctl -D " + dir_ + "/data -m fast stop"), "/dev/null");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }
    // The watchdog goes last, so a death during the steps above is still cleaned up, and it is
    // killed before its pipe closes, since the close would set off its cleanup command.
    if (watchdogPid_ > 0) {
        ::kill(watchdogPid_, SIGKILL);
        ::waitpid(watchdogPid_, nullptr, 0);
        watchdogPid_ = -1;
    }
    if (watchdogPipe_ >= 0) ::close(watchdogPipe_);
    watchdogPipe_ = -1;
}

PrivatePostgres::~PrivatePostgres() {
    stop();
}

std::string PrivatePostgres::url(const std::string& database) const {
    return "postgresql://zc@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

PrivatePostgres::SqlAnswer PrivatePostgres::execute(const std::string& database, const std::string& sql) {
    SqlAnswer answer;
    std::unique_ptr<PGconn, PgConnDeleter> conn(PQconnectdb(url(database).c_str()));
    // libpq returns null only when it has no memory for the connection; other failures come back
    // as an object holding the message.
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        answer.error = conn ? PQerrorMessage(conn.get()) : "out of memory";
        return answer;
    }
    // By default libpq prints notices to stderr; this drops them.
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(conn.get(), sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        answer.firstValue = PQgetvalue(r, 0, 0);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        answer.error = PQresultErrorMessage(r);
        // PQexec may return null, which libpq reads as a fatal error with an empty message. The
        // text here keeps error from looking like success.
        if (answer.error.empty()) answer.error = "failed";
    }
    PQclear(r);
    return answer;
}

std::string PrivatePostgres::freshDatabase(std::string* why) {
    // The name is made here from a counter, never from outside input; a database name cannot be
    // a bound parameter.
    const std::string name = "zc_test_" + std::to_string(++databases_);
    // The statement runs from the postgres database, which initdb creates. FILE_COPY copies the
    // template database's files instead of logging them block by block.
    const auto created = execute("postgres", "CREATE DATABASE " + name + " STRATEGY = FILE_COPY");
    if (!created.error.empty()) {
        *why = "CREATE DATABASE " + name + ": " + created.error;
        return {};
    }
    return name;
}

// pg_ctl waits for the stop to finish, so the port can be bound again. port_ stays, so earlier
// urls remain valid, and the watchdog still fits because its command names the data directory, not
// a process.
bool PrivatePostgres::restart(std::string* why) {
    const std::string data = dir_ + "/data";
    if (!shell(asServerUser(kBin + "pg_ctl -D " + data + " -m fast stop"), dir_ + "/stop.out")) {
        *why = "stop failed: " + tail(dir_ + "/stop.out");
        return false;
    }
    return startServer(why);
}

}  // namespace zc::testing
