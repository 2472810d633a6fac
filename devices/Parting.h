// Where the tables of devices that are due to agree (see Quiet.h) part, and the words for it in
// the report of a failed match or test.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zc::devices {

class Device;

// The first of the devices whose table is not the first device's; none when they all agree.
// Every one of them must have its controller.
std::optional<std::size_t> firstParted(const std::vector<const Device*>& devices);

// Which two devices differ (by their numbers in the match), when, after how many events since
// the deal and which last event, and in which fields of their tables.
std::string describeParting(int referenceIndex, const Device& reference, int otherIndex, const Device& other,
                            double now);

}  // namespace zc::devices
