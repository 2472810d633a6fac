// A private PostgreSQL 15 server for the tests of one test binary: started at first use on a free
// port of 127.0.0.1 in a scratch directory, stopped when the binary exits. A watchdog process stops
// it too when the binary dies without running its exit code (a crash, a kill), so no server is
// left behind. Every test takes a database of its own, so tests never see each other's rows.
//
// initdb runs once per machine user: its result is kept as a template directory in the temp
// folder and copied for each server, because ctest runs every test case in a process of its own.
#pragma once

#include <string>

namespace zc::testing {

class PrivatePostgres {
public:
    static constexpr const char* kNotInstalled =
        "PostgreSQL 15 is not installed: the PostgreSQL store tests are skipped (scripts/setup installs "
        "postgresql-15)";

    static bool installed();

    // The server of this binary, started on the first call. Null when it cannot run; then *why
    // says why (kNotInstalled when the binaries are missing).
    static PrivatePostgres* shared(std::string* why);

    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    int port() const { return port_; }
    // postgresql://zc@127.0.0.1:PORT/DATABASE
    std::string url(const std::string& database) const;

    // Creates an empty database with a name no other test of this binary gets and answers the
    // name; empty when that failed, with *why set.
    std::string freshDatabase(std::string* why);

    struct SqlAnswer {
        std::string error;       // empty when the statement worked
        std::string firstValue;  // the first row's first column as text, if any
    };
    // Runs one statement without values on `database`, for a test to look at or break the tables.
    SqlAnswer execute(const std::string& database, const std::string& sql);

    // Stops the server and starts it again on the same port and data: every open connection drops.
    bool restart(std::string* why);

private:
    PrivatePostgres() = default;
    bool start(std::string* why);
    bool startServer(std::string* why);
    void stop();

    std::string dir_;
    int port_ = 0;
    int watchdogPid_ = -1;
    int watchdogPipe_ = -1;
    int databases_ = 0;
};

}  // namespace zc::testing
