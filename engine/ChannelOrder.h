#pragma once

namespace lumox
{

/** Roles of the channels in the weighted sum: L, R, C, LFE, Ls, Rs and the extra 7.1 pair. */
enum ChannelRole
{
    roleLeft = 0,
    roleRight = 1,
    roleCentre = 2,
    roleLfe = 3,
    roleLeftSurround = 4,
    roleRightSurround = 5,
    roleRearLeft = 6,
    roleRearRight = 7,
};

constexpr int numRoutingOptions = 9;
constexpr int maxOrderedChannels = 8;

/** The role of each input channel by routing option: "Film", "ITU", "DTS" (5.1) and "DTS1",
    "DTS2", "Dolby1", "Dolby2", "SDDS1", "SDDS2" (7.1). */
extern const int channelOrderTable[numRoutingOptions][maxOrderedChannels];

/** The role of input channel index under the routing option; an option outside 0..8 or an index
    outside 0..7 maps the index to itself. Any thread. */
int channelRoleOf (int routingOption, int index);

} // namespace lumox
