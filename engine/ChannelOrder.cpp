/*
 * Turns the position of an input channel into its role in the weighted sum by one table lookup.
 */
#include "engine/ChannelOrder.h"

namespace lumox
{

// Each row is a permutation of 0 to 7, so no two inputs share a role: Film input 1 has role 2.
const int channelOrderTable[numRoutingOptions][maxOrderedChannels] = {
    {0, 2, 1, 4, 5, 3, 6, 7}, // Film
    {0, 1, 2, 3, 4, 5, 6, 7}, // ITU
    {0, 1, 4, 5, 2, 3, 6, 7}, // DTS
    {0, 2, 1, 4, 5, 6, 7, 3}, // DTS1
    {0, 1, 2, 3, 4, 5, 6, 7}, // DTS2
    {0, 2, 1, 4, 5, 6, 7, 3}, // Dolby1
    {0, 1, 2, 3, 4, 5, 6, 7}, // Dolby2
    {0, 6, 2, 7, 1, 4, 5, 3}, // SDDS1
    {0, 1, 2, 3, 4, 5, 6, 7}, // SDDS2
};

int channelRoleOf (int routingOption, int index)
{
    if (routingOption < 0 || routingOption >= numRoutingOptions)
        return index;
    if (index < 0 || index >= maxOrderedChannels)
        return index;
    return channelOrderTable[routingOption][index];
}

} // namespace lumox
