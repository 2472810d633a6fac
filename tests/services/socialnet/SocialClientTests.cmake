# The social network client's and connector's tests, kept in a file of their own so the service's
# tests can sit beside them in this folder.
# The game's social network client against a scripted service on loopback, with test-only
# stand-ins for the sheets it opens.
add_executable(socialclient_tests
  HttpSocialNetworkTest.cpp
  TestOnlySheets.cpp
)
target_link_libraries(socialclient_tests PRIVATE zc_socialnet_http PkgConfig::HTTPLIB
  nlohmann_json::nlohmann_json GTest::gtest_main)
gtest_discover_tests(socialclient_tests DISCOVERY_TIMEOUT 30)

# How the game finds its social service (the flag, one answering at the default address, one served
# in-process) and hands its identity key to the embedded leaderboard; free loopback ports only.
add_executable(socialconnect_tests
  SocialConnectorTest.cpp
  TestOnlySheets.cpp
)
target_link_libraries(socialconnect_tests PRIVATE zc_socialconnect zc_boardconnect zc_identity
  PkgConfig::HTTPLIB nlohmann_json::nlohmann_json GTest::gtest_main)
gtest_discover_tests(socialconnect_tests DISCOVERY_TIMEOUT 30)
