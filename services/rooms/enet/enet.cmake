# The ENet transport of the room service: the server, the network client and the embedded
# default the game uses. Included by services/rooms/CMakeLists.txt; include <enet/enet.h>,
# never put /usr/include/enet on the include path (it has its own time.h and list.h).

# What both ends share: the library's start-up, the packets, host:port parsing.
add_library(zc_rooms_enet_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EnetLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnetPackets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostPort.cpp)
target_link_libraries(zc_rooms_enet_base PUBLIC zc_rooms_wire PkgConfig::ENET)

# The server: connection admission and the room rules behind an ENet host.
add_library(zc_rooms_enet_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ConnectionAdmission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnetServer.cpp)
target_link_libraries(zc_rooms_enet_server PUBLIC zc_rooms_enet_base zc_rooms_server)

# The game's side: the network client, and the connector that picks a server or serves one
# in-process (so it links the server on purpose).
add_library(zc_rooms_enet_client STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EnetRoomClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomConnector.cpp)
target_link_libraries(zc_rooms_enet_client PUBLIC zc_rooms_enet_base zc_rooms_client zc_rooms_enet_server zc_engine)

# What this folder's libraries let their users include.
zc_public_headers(zc_rooms_enet_base DIRS services/rooms/enet)
zc_public_headers(zc_rooms_enet_server DIRS services/rooms/enet)
zc_public_headers(zc_rooms_enet_client DIRS services/rooms/enet)
