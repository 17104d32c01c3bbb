// The dialog event value containers: menu item collections and items, and
// the destructors that give every class its virtual table here.
#include <new>

#include "CJDDataContainers.h"

CJDStringValueChange::CJDStringValueChange(const TXString& first, const TXString& second)
    : fFirst(first), fSecond(second) {}
CJDStringValueChange::~CJDStringValueChange() = default;
CJDIntValueChange::~CJDIntValueChange() = default;
CJDMultiStateValueChange::~CJDMultiStateValueChange() = default;
CJDRangedValueChange::~CJDRangedValueChange() = default;
CJDColorValueChange::~CJDColorValueChange() = default;
CJDPatternValueChange::~CJDPatternValueChange() = default;
CJDPatternWithColorValueChange::~CJDPatternWithColorValueChange() = default;
CJDHatchStyleValueChange::~CJDHatchStyleValueChange() = default;
CJDGradientValueChange::~CJDGradientValueChange() = default;
CJDImageResourceValueChange::~CJDImageResourceValueChange() = default;
CJDTileResourceValueChange::~CJDTileResourceValueChange() = default;
CJDLineTypeValueChange::~CJDLineTypeValueChange() = default;
CJDLineWeightValueChange::~CJDLineWeightValueChange() = default;

CJDListItemValue::CJDListItemValue(const TXString& text, int64_t data, int32_t value)
    : fText(text), fData(data), fValue(value) {}
CJDListItemValue::CJDListItemValue(const TXString& text, const TXString& text2, int32_t value)
    : fText(text), fText2(text2), fValue(value) {}
CJDListItemValue::CJDListItemValue(const TXString& text, int64_t data, const TXString& text2, int32_t value)
    : fText(text), fData(data), fText2(text2), fValue(value) {}
CJDListItemValue::CJDListItemValue(const TXString& text, int64_t data, const TXString& text2, double realValue,
                                   int32_t value)
    : fText(text), fData(data), fRealValue(realValue), fText2(text2), fValue(value) {}
CJDListItemValue::~CJDListItemValue() = default;

// ---- menu item collection ----

CJDMenuItemCollection::CJDMenuItemCollection(const CJDMenuItemCollection& other) : CJDBaseDataContainer() {
  *this = other;
}

CJDMenuItemCollection& CJDMenuItemCollection::operator=(const CJDMenuItemCollection& other) {
  // Clearing first would lose the items a self-assignment is meant to keep.
  if (&other == this) return *this;
  Clear();
  for (const CJDMenuItemValue* item : other.fItems)
    fItems.push_back(item ? new (std::nothrow) CJDMenuItemValue(*item) : nullptr);
  return *this;
}

CJDMenuItemCollection::~CJDMenuItemCollection() { Clear(); }

bool CJDMenuItemCollection::AddItem(const CJDMenuItemValue& item) {
  CJDMenuItemValue* copy = new (std::nothrow) CJDMenuItemValue(item);
  if (!copy) return false;
  fItems.push_back(copy);
  return true;
}

CJDMenuItemValue* CJDMenuItemCollection::GetItem(size_t index) const {
  return index < fItems.size() ? fItems[index] : nullptr;
}

bool CJDMenuItemCollection::RemoveItem(size_t index) {
  if (index >= fItems.size()) return false;
  delete fItems[index];
  fItems.erase(fItems.begin() + std::ptrdiff_t(index));
  return true;
}

void CJDMenuItemCollection::Clear() {
  while (!fItems.empty()) {
    delete fItems.back();
    fItems.pop_back();
  }
}

bool CJDMenuItemCollection::operator==(const CJDMenuItemCollection& other) const { return fItems == other.fItems; }

// ---- menu item ----

CJDMenuItemValue::CJDMenuItemValue(const CJDMenuItemValue& other)
    : CJDBaseDataContainer(),
      fText(other.fText),
      fText2(other.fText2),
      fData(other.fData),
      fRealValue(other.fRealValue),
      fText3(other.fText3),
      fMarker(other.fMarker),
      fStates(other.fStates),
      fSubItems(other.fSubItems) {}

CJDMenuItemValue::CJDMenuItemValue(const TXString& text, int64_t data) : fText(text), fData(data) {}
CJDMenuItemValue::CJDMenuItemValue(const TXString& text, const TXString& text3) : fText(text), fText3(text3) {}
CJDMenuItemValue::CJDMenuItemValue(const TXString& text, int64_t data, const TXString& text3, double realValue)
    : fText(text), fData(data), fRealValue(realValue), fText3(text3) {}
CJDMenuItemValue::CJDMenuItemValue(const TXString& text, int64_t data, const TXString& text2)
    : fText(text), fText2(text2), fData(data) {}
CJDMenuItemValue::CJDMenuItemValue(bool marker) : fMarker(marker ? 1 : 0) {}
CJDMenuItemValue::~CJDMenuItemValue() = default;

CJDMenuItemValue& CJDMenuItemValue::operator=(const CJDMenuItemValue& other) {
  fText = other.fText;
  fText2 = other.fText2;
  fData = other.fData;
  fRealValue = other.fRealValue;
  fText3 = other.fText3;
  fMarker = other.fMarker;
  if (&other != this) fStates = other.fStates;
  fSubItems = other.fSubItems;
  return *this;
}

void CJDMenuItemValue::SetEnabled(bool enabled) {
  if (enabled)
    fStates.erase(0);
  else
    fStates.insert(0);
}

void CJDMenuItemValue::SetChecked(bool checked) {
  if (checked)
    fStates.insert(1);
  else
    fStates.erase(1);
}

bool CJDMenuItemValue::operator==(const CJDMenuItemValue& other) const {
  if (fMarker) return other.fMarker == fMarker;
  if (other.fMarker) return false;
  if (!(fText == other.fText) || !(fText2 == other.fText2) || !(fText3 == other.fText3)) return false;
  if (fData != other.fData || !(fRealValue == other.fRealValue)) return false;
  if (fStates != other.fStates) return false;
  return fSubItems == other.fSubItems;
}

// ---- class and layer pull-downs ----

CJDClassAndLayerPulldownCollection::CJDClassAndLayerPulldownCollection(IYDUnknown*& holder) : fHostList(holder) {
  if (fHostList) fHostList->AddRef();
  if (holder) {
    IYDUnknown* held = holder;
    holder = nullptr;
    held->Release();
  }
}

CJDClassAndLayerPulldownCollection::~CJDClassAndLayerPulldownCollection() {
  if (fHostList) {
    fHostList->Release();
    fHostList = nullptr;
  }
}

CJDClassAndLayerPulldownItemValue::CJDClassAndLayerPulldownItemValue(const TXString& name, bool flag,
                                                                     const TXString& text2, int32_t value)
    : fName(name), fFlag(flag ? 1 : 0), fText2(text2), fValue(value) {}
CJDClassAndLayerPulldownItemValue::~CJDClassAndLayerPulldownItemValue() = default;
