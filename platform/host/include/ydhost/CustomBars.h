// The host's custom data bars of tools, and the bar lock variables: what the
// modules created, which bar is shown, each field's label, text, flags and
// last numbers, and the coordinates a tool locked.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct CustomBarField {
  std::u16string label;
  std::u16string value;
  bool enabled = false;
  bool locked = false;
  std::optional<double> number;     // the last ISDK::SetCustomBarItemNumber
  std::optional<double> numberAlt;  // the last ISDK::SetCustomBarItemNumberAlt
};

struct CustomBarRecord {
  std::string owner;  // the module that created it
  std::vector<CustomBarField> fields;
};

// A hot spot as the module registered it.
struct HotSpotRecord {
  int16_t kind = 0;
  double x = 0, y = 0, z = 0;
  std::u16string cursor;
  std::u16string tip;
  int32_t value = 0;
};

struct CustomBarState {
  std::map<int64_t, CustomBarRecord> bars;
  int64_t active = 0;  // 0: no custom bar shown
  int64_t nextID = 1;
  bool refuseCreation = false;  // tests: the host refuses new bars
  // Host variables 6812, 6813, 435 and 437 while set.
  std::map<int16_t, double> locks;
  std::map<int64_t, HotSpotRecord> hotSpots;  // registered through ISDK::AddHotSpot, by id
};

YDHOST_API CustomBarState& CustomBars(Host& host);

}  // namespace ydhost
