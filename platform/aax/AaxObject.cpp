/*
 * Keeps one atomic count for the whole module, raised and lowered by the base constructor and
 * destructor.
 */
#include "platform/aax/AaxObject.h"

#include <atomic>

namespace lumox::aax
{

namespace
{
std::atomic<int> liveObjects{0};
} // namespace

AaxObject::AaxObject()
{
    ++liveObjects;
}

AaxObject::~AaxObject()
{
    --liveObjects;
}

int AaxObject::liveObjectCount()
{
    return liveObjects.load();
}

} // namespace lumox::aax
