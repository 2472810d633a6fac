// A picture fetch ends in one of its failures, or says nothing once its caller stopped wanting it;
// an answer naming a local file never reaches the image store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "services/socialnet/PictureFetch.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc {
namespace {

// Answers every graph request at once with one fixed result.
class AnsweringNetwork final : public SocialNetwork {
public:
    explicit AnsweringNetwork(GraphResult answer) : answer_(std::move(answer)) {}
    bool isLoggedIn() const override { return true; }
    std::string userId() const override { return "u1"; }
    std::string identityToken() const override { return {}; }
    void graphRequest(const std::string& path, const std::string&,
                      std::function<void(const GraphResult&)> callback) override {
        // The path is recorded before the callback runs, so the test can count the requests
        // whatever the callback then does.
        paths.push_back(path);
        // The callback runs inside graphRequest, so the whole answer has been handled by the time
        // fetchPicture's request call returns.
        callback(answer_);
    }
    std::vector<std::string> paths;

private:
    GraphResult answer_;
};

GraphResult failedAnswer() {
    GraphResult r;
    r.error = true;
    r.errorText = "offline";
    return r;
}

GraphResult answerWith(const std::string& body) {
    GraphResult r;
    r.rawJson = body;
    return r;
}

TEST(PictureFetch, EachFailureIsReportedOnceAndNothingIsShown) {
    struct Case {
        const char* name;
        GraphResult answer;
        PictureFailure expected;
    };
    // The last two rows are successful requests with an unusable body: one has no url at all, the
    // other has a url with the file scheme. Both must end as ADDRESS, not REQUEST.
    const Case cases[] = {
        {"request failed", failedAnswer(), PictureFailure::REQUEST},
        {"no address", answerWith(R"({"data":{}})"), PictureFailure::ADDRESS},
        {"a local file", answerWith(R"({"data":{"url":"file:///etc/passwd"}})"), PictureFailure::ADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(1);
        AnsweringNetwork network(c.answer);
        std::vector<PictureFailure> failures;
        bool shown = false;
        PictureFetch fetch;
        fetch.wanted = [] { return true; };
        fetch.shown = [&](const std::string&) { shown = true; };
        fetch.failed = [&](PictureFailure why, const std::string&) { failures.push_back(why); };
        fetchPicture(network, world.images(), "me/picture", std::move(fetch));
        // One frame is run so that a second report or a picture arriving late would still be
        // caught by the checks below.
        world.tick(0.1f);
        EXPECT_EQ(network.paths, std::vector<std::string>{"me/picture"});
        // Comparing the whole list checks the reason and the count together: a repeated report
        // would make it two entries long.
        EXPECT_EQ(failures, std::vector<PictureFailure>{c.expected});
        EXPECT_FALSE(shown);
    }
}

TEST(PictureFetch, ACallerThatIsGoneHearsNothing) {
    World world(1);
    AnsweringNetwork network(failedAnswer());
    bool heard = false;
    PictureFetch fetch;
    // The caller is gone from the start, so even a failed request may reach neither callback. No
    // tick is needed, because the network answers within the call.
    fetch.wanted = [] { return false; };
    fetch.shown = [&](const std::string&) { heard = true; };
    fetch.failed = [&](PictureFailure, const std::string&) { heard = true; };
    fetchPicture(network, world.images(), "me/picture", std::move(fetch));
    EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace zc
