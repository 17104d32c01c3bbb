#include "threadle/data/TextStyles.h"

#include <cmath>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/tools/ResourceList.h"

namespace Threadle {

namespace {

constexpr int16_t kTextStyleType = 109;
constexpr int32_t kTextStyleFolder = 164;

// The document's text styles as a host list, deleted with the wrapper.
struct StyleList : YDFC::Tools::YDResourceList {
  StyleList() { Build(kTextStyleType, kTextStyleFolder, TXString(), true); }
  int32_t Count() const { return int32_t(GetCount()); }
  TXString Name(int32_t index1) const {
    TXString name;
    if (gSDK) gSDK->GetResourceListName(GetListID(), index1, name);
    return name;
  }
  KDObjectHandle Resource(int32_t index1) const {
    return gSDK ? gSDK->GetResourceFromList(GetListID(), index1) : nullptr;
  }
};

}  // namespace

TXString TextStyleChoice1() { return TXIndexedResourceString(1296, 78, 2).GetText(); }
TXString TextStyleChoice2() { return TXIndexedResourceString(1296, 83, 2).GetText(); }

void GetTextStyleNames(TXStringArray& names) {
  names.Append(TextStyleChoice1());
  names.Append(TextStyleChoice2());
  StyleList list;
  for (int32_t i = 1; i <= list.Count(); ++i) names.Append(list.Name(i));
}

int32_t GetTextStyleNumber(const TXString& name) {
  if (name.EqualNoCase(TextStyleChoice1())) return -1;
  if (name.EqualNoCase(TextStyleChoice2())) return -2;
  StyleList list;
  for (int32_t i = 1; i <= list.Count(); ++i) {
    if (!list.Name(i).EqualNoCase(name)) continue;
    KDObjectHandle style = list.Resource(i);
    return style ? gSDK->GetObjectInternalIndex(style) : -1;
  }
  return -1;
}

int32_t GetTextStyleNumberAt(int32_t position) {
  TXStringArray names;
  names.Append(TextStyleChoice1());
  names.Append(TextStyleChoice2());
  {
    StyleList list;
    for (int32_t i = 1; i <= list.Count(); ++i) {
      names.Append(list.Name(i));
      if (KDObjectHandle style = list.Resource(i)) gSDK->ResetObject(style);
    }
  }
  TXString name = TextStyleChoice1();
  int32_t number = -1;
  if (position >= 0 && size_t(position) < names.GetSize()) {
    name = names[size_t(position)];
    if (gSDK && !gSDK->GetIndexByName(name, number)) number = -1;
  }
  if (name.EqualNoCase(TextStyleChoice2())) return -2;
  return number;
}

double LengthToMillimetres(double length) {
  if (std::fabs(length) <= 1e-13) return 10000;
  double unitsPerInch = 25.4;
  // An answer of no units per inch (zero, negative or not a number) would
  // divide by zero or turn the length's sign and size the text nonsensically:
  // it counts as a millimetre document, as an unset variable does.
  if (!gSDK || !gSDK->GetHostVariable(152, &unitsPerInch) || !std::isfinite(unitsPerInch) || unitsPerInch <= 0)
    unitsPerInch = 25.4;
  return length * 25.4 / unitsPerInch;
}

}  // namespace Threadle
