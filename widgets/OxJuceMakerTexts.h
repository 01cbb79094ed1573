#pragma once

// The maker's own texts that the menu overlay shows: web page, support address, copyright
// year and contributors.

#include "processor/base/MakerName.h"

namespace lumox::makerTexts
{

constexpr const char* makerName = lumox::makerName;

/** The page that forwards the menu's web links; the query follows. */
constexpr const char* hotlinkPage = "https://www.orvex-audio.example/hotlink.php";

/** The label of the link to the maker's web page. */
constexpr const char* webDomain = "www.orvex-audio.example";

constexpr const char* supportAddress = "support@orvex-audio.example";

/** The build date whose year the copyright line shows. */
constexpr const char* buildDate = "Apr  6 2015";

constexpr int numContributors = 8;
constexpr const char* contributors[numContributors] = {
    "Ada Brenner", "Tomas Lind", "Mira Okafor", "Jonas Weil",
    "Priya Raman", "Lukas Fenn", "Sofia Marin", "Owen Hale",
};

} // namespace lumox::makerTexts
