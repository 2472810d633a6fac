// A short text naming the fields in which two copies of the table differ, for the report of a
// match whose devices parted and for a failed test's message.
#pragma once

#include <string>

#include "rules/ZentoTable.h"

namespace zc {

// "" when the tables are equal; otherwise one "field: left | right" part per differing field,
// joined by "; ".
std::string describeDifference(const ZentoTable& left, const ZentoTable& right);

}  // namespace zc
