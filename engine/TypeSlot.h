// A small number per type, handed out on first use, so per-type tables are plain vectors
// instead of maps hashed and compared by the type's name on every lookup.
#pragma once

#include <cstddef>

namespace zc::detail {

std::size_t nextTypeSlot();
template <class T>
std::size_t typeSlot() {
    static const std::size_t slot = nextTypeSlot();
    return slot;
}

}  // namespace zc::detail
