#include "processor/formats/aax/AaxInverseChannelOrder.h"

namespace lumox
{

namespace
{
InverseChannelOrderTable buildInverseTable()
{
    InverseChannelOrderTable table{};
    for (int row = 0; row < numRoutingOptions; ++row)
        for (int position = 0; position < maxOrderedChannels; ++position)
        {
            const int role = channelOrderTable[row][position];
            if (role >= 0 && role < maxOrderedChannels)
                table[(std::size_t)row][(std::size_t)role] = position;
        }
    return table;
}
} // namespace

const InverseChannelOrderTable& inverseChannelOrderTable()
{
    // A function-local static: built once even when two audio threads ask at the same time.
    static const InverseChannelOrderTable table = buildInverseTable();
    return table;
}

} // namespace lumox
