// The social network's answers as JSON text, in the shapes SocialWire.h gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/socialnet/SocialStore.h"
#include "services/socialnet/SocialWire.h"

namespace zc::social {

std::string encodeRefusal(SocialError error, std::string_view message);
std::string encodeHealth();
std::string encodeSuccess();
std::string encodeUserId(const std::string& userId);
std::string encodeSession(const std::string& accessToken, const std::string& userId, std::int64_t expiresAt);
std::string encodeMe(const UserProfile& user);
// url is empty for a user without a picture, who is a silhouette.
std::string encodePicture(const UserProfile& user, const std::string& url);
std::string encodeAppRequest(const AppRequest& request, const std::string& recipient);
std::string encodeRequestSent(const std::string& requestId, const std::vector<std::string>& to);
std::string encodeAppLink(const std::string& url);
std::string encodeShare(const std::string& shareId);
std::string encodeFriends(const std::vector<UserProfile>& users);
std::string encodeIdentityToken(const std::string& token, std::int64_t expiresAt);

}  // namespace zc::social
