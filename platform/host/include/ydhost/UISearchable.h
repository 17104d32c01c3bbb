// The items of the headless UI's searchable pull-downs, and how the user
// finds one by typing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ydhost/UI.h"

namespace ydhost {

// An item of a searchable pull-down. An item added as a sub-item names its
// group's key in extra1 and is listed after the group's other items; a
// group heading is shown but cannot be chosen.
struct UISearchableItem {
  UIText name;
  UIText text;
  UIText extra1;
  UIText extra2;
  int32_t value = 0;
  bool subItem = false;
};

// The first item that is not a group heading whose text holds typed
// (letter case ignored), as the user finds it by typing into the
// pull-down's search field; -1 when none does.
YDHOST_API int32_t FindSearchableItem(const std::vector<UISearchableItem>& items, const UIText& typed);
// Whether item index is a heading other items are listed under.
YDHOST_API bool IsSearchableGroup(const std::vector<UISearchableItem>& items, size_t index);
// The items of one searchable pull-down of a dialog (empty for none).
YDHOST_API const std::vector<UISearchableItem>& SearchableItems(Host& host, int32_t dialog, int32_t control);

}  // namespace ydhost
