// A short text naming the fields in which two tables differ, for the report of a diverged match.
#pragma once

#include <string>

#include "rules/ZentoTable.h"

namespace zc::sim {

// "" when the tables are equal; otherwise one "field: left | right" part per differing field,
// joined by "; ".
std::string describeTableDifference(const ZentoTable& left, const ZentoTable& right);

}  // namespace zc::sim
