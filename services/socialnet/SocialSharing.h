// What the game asks of the social network beyond who is signed in: app requests to friends,
// shared links, and the app link a launch carries. Answers arrive later, on the World's thread
// during tick, never inside the call; each names an error or a cancellation the way an SDK does.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zc {

struct AppRequestContent {
    std::string message;
    std::string title;
    std::string data;                     // handed back to the recipient with the request
    int maxRecipients = 0;                // at most this many; 0: no limit beyond the network's
    std::vector<std::string> recipients;  // user ids; empty: the player picks them (see friends())
};

struct AppRequestResult {
    bool error = false;
    bool cancelled = false;
    std::string errorText;
    std::string requestId;  // the network's id of the request
    std::string to;         // the recipients' user ids, comma-separated
    std::string rawJson;    // the whole answer, for the log
};

struct ShareLinkContent {
    std::string link;
    std::string title;
    std::string description;
    std::string pictureLink;
};

struct ShareLinkResult {
    bool error = false;
    std::string errorText;
    bool posted = false;
    std::string rawJson;
};

struct Friend {
    std::string userId;
    std::string firstName;
};

struct FriendsResult {
    bool error = false;
    std::string errorText;
    std::vector<Friend> friends;
};

class SocialSharing {
public:
    virtual ~SocialSharing() = default;
    virtual void appRequest(const AppRequestContent& content,
                            std::function<void(const AppRequestResult&)> done) = 0;
    virtual void shareLink(const ShareLinkContent& content,
                           std::function<void(const ShareLinkResult&)> done) = 0;
    // The link this launch came from: the --app-link of the command line when there was one, else
    // the newest request addressed to the signed-in player that is not deleted yet; empty for none.
    virtual void appLink(std::function<void(const std::string& url)> done) = 0;
    // The people the player can send a request to, for the game's recipient picker.
    virtual void friends(std::function<void(const FriendsResult&)> done) = 0;
};

}  // namespace zc
