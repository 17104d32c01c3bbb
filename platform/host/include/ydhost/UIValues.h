// Dialog event value containers as the host makes them for the events it
// sends. They come from the host's own copy of the SDK's value code (a
// library of its own, so that its string buffers and virtual tables are
// those of the shared header), and the host frees them after the event.
#pragma once

#include <string>
#include <vector>

#define YDHOST_VALUES_API __attribute__((visibility("default")))

class CJDBaseDataContainer;

namespace ydhost::values {

// A changed text value: the new text first, the text it replaces second.
YDHOST_VALUES_API CJDBaseDataContainer* NewStringValueChange(const std::u16string& first, const std::u16string& second);
// An empty menu item collection for a handler to fill.
YDHOST_VALUES_API CJDBaseDataContainer* NewMenuItemCollection();
// The texts of the items a handler put into a collection.
YDHOST_VALUES_API std::vector<std::u16string> MenuItemTexts(const CJDBaseDataContainer* collection);
YDHOST_VALUES_API void Delete(CJDBaseDataContainer* container);

}  // namespace ydhost::values
