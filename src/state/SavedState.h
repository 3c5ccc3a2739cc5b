// Operations on the saved game as a whole.
#pragma once

namespace state
{

// A new game: every key goes, except that "no_rating_save" is carried over and "ads_ru_region"
// is written (as the float 1) when the country check placed the player in the regional ad area.
void NewGameWipe(bool adsRuRegion);

// The loading conventions for the wallet: money and gold parts below 0 load as 0, packs within 0..20.
int CleanMoney(int stored);
int CleanSecretPacks(int stored);

} // namespace state
