// The host's makers of dialog event value containers, over the SDK's code.
#include "ydhost/UIValues.h"

#include "CJDDataContainers.h"
#include "ModuleLink.h"

namespace {
std::u16string Units(const TXString& t) { return std::u16string(t.GetData(), t.GetLength()); }
}  // namespace

namespace ydhost::values {

CJDBaseDataContainer* NewStringValueChange(const std::u16string& first, const std::u16string& second) {
  return new CJDStringValueChange(TXString(first), TXString(second));
}

CJDBaseDataContainer* NewMenuItemCollection() { return new CJDMenuItemCollection; }

std::vector<std::u16string> MenuItemTexts(const CJDBaseDataContainer* collection) {
  std::vector<std::u16string> texts;
  // The host made it, so it is one.
  if (const auto* items = static_cast<const CJDMenuItemCollection*>(collection))
    for (size_t i = 0; i < items->GetCount(); ++i)
      if (const CJDMenuItemValue* item = items->GetItem(i)) texts.push_back(Units(item->fText));
  return texts;
}

void Delete(CJDBaseDataContainer* container) { delete container; }

}  // namespace ydhost::values
