// The module-wide lists a hydrozone chooses from: irrigation methods
// ("HydroZoneMethods.xml", else the built-in methods of the string file) and
// water uses with their values ("HydrozoneWaterUses.xml"), both in the
// settings folder 198. Loaded on first use, kept while the module stays.
#pragma once

#include <vector>

#include "TXString.h"

namespace Irrigation::Extensions {

struct HydrozoneWaterUse {
  TXString name;
  double value = 0;
};

std::vector<TXString>& GetHydrozoneMethods();
void SaveHydrozoneMethods();
std::vector<HydrozoneWaterUse>& GetHydrozoneWaterUses();
// Writes the water uses, but only after they were read from a file or
// changed: a failed read never replaces the user's file with an empty list.
void SaveHydrozoneWaterUses();
// The entry at the index, or an empty entry ("" and 0) outside the list.
HydrozoneWaterUse& GetWaterUse(int64_t index);
// Changes the value of one water use (no effect outside the list) and marks
// the list for writing.
void SetWaterUseValue(int64_t index, double value);
// The index of the first water use of that name (letter case ignored), -1
// when none.
int64_t FindWaterUse(const TXString& name);
// True while the hydrozone tool's mode bar is set up.
bool& HydrozoneModeBarFlag();
// Forgets both lists (the next use reads the files again).
void ResetHydrozoneLists();

}  // namespace Irrigation::Extensions
