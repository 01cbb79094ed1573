#pragma once

namespace lumox
{

/** The maker's name: the vendor the hosts show, and the folder of its settings, its logs and its
    users' documents. */
inline constexpr const char* makerName = "ORVEX Audio";

} // namespace lumox
