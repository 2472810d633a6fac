// What the departure tests share: rooms opened on the in-process hub with every device on the
// auto-player, the questions they ask of the devices still in the room, and playing a match on
// to game over while checking that those devices keep one master and the same table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/match/HubTable.h"

namespace zc::testing {

// Far more than a match takes; a match still running then is stuck.
inline constexpr float kMatchCapSeconds = 1500;
// The bots' thinking time in these tests: a move that comes much sooner was not scheduled.
inline constexpr std::int32_t kBotDelay = 2;
// Well inside kBotDelay: what the new master owes the table, it does in the first frames.
inline constexpr float kAtOnce = 0.3f;

// The turn and bot timings these tests count on, on device i's open scene.
void tune(HubTable& t, int i);
// Every device on an auto-player of its own, seeded from seed.
void autoPlayAll(HubTable& t, std::uint64_t seed);
// Devices 0 .. people-1 open random matchmaking one after another.
void openRandom(HubTable& t, int people);
// Opens the private room on device 0 and lets devices 1 .. people-1 join it by its code.
void openPrivate(HubTable& t, int people);

// The devices still in the room.
std::vector<int> remaining(HubTable& t);
// How many of the devices still in the room think they are master.
int masters(HubTable& t);
// Every device still in the room has its dealt table settled.
bool everyoneDealt(HubTable& t);
std::int32_t idOf(HubTable& t, int i);
// The end of device's log, for a failure message.
std::string lastLogLines(HubTable& t, int device);
bool logHas(HubTable& t, int device, const std::string& part);

// How the rest of a match went on the devices still in the room.
struct PlayedOn {
    bool finished = false;
    std::string fault;  // the first time tables parted or the room had not one master
    long long comparisons = 0;
    std::map<std::int32_t, int> turnsEnded;  // by seat, as one remaining device saw them
};

// noticeLag: how long room notices may still be on their way (a late device, a cut link the
// server has not noticed yet); quiet() counts match events only.
PlayedOn playToGameOver(HubTable& t, float noticeLag = 0);
int countOf(const std::map<std::int32_t, int>& counts, std::int32_t id);
// The match played on to game over with the same table and ranking on every remaining device.
void expectPlayedToTheEnd(HubTable& t);
// The seat the bot took shows the leaver's name, in its view and in the bot's identity.
void expectSeatKeepsName(HubTable& t, std::int32_t botId, const std::string& name);

}  // namespace zc::testing
