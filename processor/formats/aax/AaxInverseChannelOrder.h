#pragma once

#include "engine/ChannelOrder.h"

#include <array>
#include <cstddef>

namespace lumox
{

/** Per routing option (row) and channel role: the channel position at which that row places the
    role (the last one, should a role occur twice). */
using InverseChannelOrderTable = std::array<std::array<int, maxOrderedChannels>, numRoutingOptions>;

/** The inverse of channelOrderTable, built once on first use. Any thread. */
const InverseChannelOrderTable& inverseChannelOrderTable();

} // namespace lumox
