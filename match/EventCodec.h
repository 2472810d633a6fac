// Turning typed match events into the room service's (code, Payload) and back.
//
// Both directions follow from one declaration per event: its struct's code and words()
// (rules/MatchEvent.h) and its row of the event table. Encoding for the wire (encodeChecked) applies
// the receiving checks before anything leaves the device. Decoding is the
// boundary where outside input enters: it checks an event against its row of the event table
// (EventTable.h) and answers with exactly one of
//
//     MatchEvent    every check passed; the handler may trust every id in it
//     DecodeDrop    a code of the game with a malformed payload or the wrong sender; the reason
//                   names the code and the first check that failed, for the log
//     DecodeIgnore  a code the game does not use (28, 100..110, 112, ...)
//
// What is valid depends on the moment: which player ids are in the match and who is master.
// The caller says so in a DecodeContext built from its own view of the room.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "match/EventTable.h"
#include "rules/MatchEvent.h"
#include "services/rooms/RoomService.h"

namespace zc {

struct EncodedEvent {
    EventCode code;
    rooms::Payload payload;
    friend bool operator==(const EncodedEvent&, const EncodedEvent&) = default;
};

struct DecodeContext {
    // Ids that may appear in an event now: the actor numbers of the persons in the room and
    // the bots that have joined. Not owned; the caller keeps it alive during decode.
    std::span<const std::int32_t> players;
    std::int32_t masterId = 0;
    // The master before the last hand-over while it is still in the room: what it sent before it
    // heard of the hand-over is still the master's word.
    std::int32_t previousMasterId = 0;

    bool isPlayer(std::int32_t id) const;
    bool isMaster(std::int32_t id) const { return id != 0 && (id == masterId || id == previousMasterId); }
};

struct DecodeDrop {
    std::string reason;
};

struct DecodeIgnore {};

using DecodeResult = std::variant<MatchEvent, DecodeDrop, DecodeIgnore>;
using EncodeResult = std::variant<EncodedEvent, DecodeDrop>;

// The wire form of an event, no questions asked (tests, and forgeries that are meant to be refused).
EncodedEvent encode(const MatchEvent& event);
// The wire form of an event this device is about to send, checked by the very rules its receivers
// apply: an event that would be dropped on arrival is refused here with the same reason, never sent.
EncodeResult encodeChecked(const MatchEvent& event, std::int32_t senderId, const DecodeContext& context);
DecodeResult decode(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderId,
                    const DecodeContext& context);

}  // namespace zc
