#pragma once

namespace lumox
{

/** Empty common base of the library's own classes. */
class OxJuceChannelUser
{
};

} // namespace lumox
