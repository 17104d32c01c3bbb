// Value containers of dialog events: the small objects the host hands a
// plug-in with a control event (a colour or pattern chosen, a list opened, a
// menu item picked), or that a handler fills for a list request. Host and
// plug-in both build and read them, so each class is a plain object with one
// virtual operation (its destructor) followed by its fields in this order.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"

class YD_EXPORT_TYPE CJDBaseDataContainer {
 public:
  virtual ~CJDBaseDataContainer() = 0;
};
inline CJDBaseDataContainer::~CJDBaseDataContainer() = default;

class YD_EXPORT_TYPE CJDStringValueChange : public CJDBaseDataContainer {
 public:
  CJDStringValueChange() = default;
  CJDStringValueChange(const TXString& first, const TXString& second);
  ~CJDStringValueChange() override;
  TXString fFirst;
  TXString fSecond;
};

class YD_EXPORT_TYPE CJDIntValueChange : public CJDBaseDataContainer {
 public:
  CJDIntValueChange() = default;
  explicit CJDIntValueChange(int32_t value) : fValue(value) {}
  ~CJDIntValueChange() override;
  int32_t fValue = 0;
};

class YD_EXPORT_TYPE CJDMultiStateValueChange : public CJDBaseDataContainer {
 public:
  CJDMultiStateValueChange() = default;
  explicit CJDMultiStateValueChange(int32_t state) : fState(state) {}
  ~CJDMultiStateValueChange() override;
  int32_t fState = 0;
};

class YD_EXPORT_TYPE CJDRangedValueChange : public CJDBaseDataContainer {
 public:
  CJDRangedValueChange() = default;
  CJDRangedValueChange(int32_t value, int32_t firstBound, int32_t secondBound)
      : fValue(value), fFirstBound(firstBound), fSecondBound(secondBound) {}
  ~CJDRangedValueChange() override;
  int32_t fValue = 0;
  int32_t fFirstBound = 0;
  int32_t fSecondBound = 0;
};

class YD_EXPORT_TYPE CJDColorValueChange : public CJDBaseDataContainer {
 public:
  CJDColorValueChange() = default;
  CJDColorValueChange(int16_t first, int16_t second) : fFirstColor(first), fSecondColor(second) {}
  CJDColorValueChange(const CJDColorValueChange&) = default;
  CJDColorValueChange& operator=(const CJDColorValueChange&) = default;
  ~CJDColorValueChange() override;
  int16_t fFirstColor = 0;
  int16_t fSecondColor = 0;
};

class YD_EXPORT_TYPE CJDPatternValueChange : public CJDBaseDataContainer {
 public:
  CJDPatternValueChange() = default;
  CJDPatternValueChange(int32_t pattern, uint8_t flag) : fPattern(pattern), fFlag(flag) {}
  CJDPatternValueChange(const CJDPatternValueChange&) = default;
  CJDPatternValueChange& operator=(const CJDPatternValueChange&) = default;
  ~CJDPatternValueChange() override;
  int32_t fPattern = 0;
  uint8_t fFlag = 0;
};

class YD_EXPORT_TYPE CJDPatternWithColorValueChange : public CJDBaseDataContainer {
 public:
  CJDPatternWithColorValueChange() = default;
  // Each member takes the fields of the container given for it.
  CJDPatternWithColorValueChange(const CJDColorValueChange& firstColor, const CJDColorValueChange& secondColor,
                                 const CJDPatternValueChange& pattern)
      : fFirstColor(firstColor), fSecondColor(secondColor), fPattern(pattern) {}
  ~CJDPatternWithColorValueChange() override;
  CJDColorValueChange fFirstColor;
  CJDColorValueChange fSecondColor;
  CJDPatternValueChange fPattern;
};

class YD_EXPORT_TYPE CJDHatchStyleValueChange : public CJDBaseDataContainer {
 public:
  CJDHatchStyleValueChange() = default;
  CJDHatchStyleValueChange(int32_t first, int32_t second) : fFirst(first), fSecond(second) {}
  ~CJDHatchStyleValueChange() override;
  int32_t fFirst = 0;
  int32_t fSecond = 0;
};

class YD_EXPORT_TYPE CJDGradientValueChange : public CJDBaseDataContainer {
 public:
  CJDGradientValueChange() = default;
  explicit CJDGradientValueChange(int32_t gradient) : fGradient(gradient) {}
  ~CJDGradientValueChange() override;
  int32_t fGradient = 0;
};

class YD_EXPORT_TYPE CJDImageResourceValueChange : public CJDBaseDataContainer {
 public:
  CJDImageResourceValueChange() = default;
  explicit CJDImageResourceValueChange(int32_t value) : fImageResource(value) {}
  ~CJDImageResourceValueChange() override;
  int32_t fImageResource = 0;
};

class YD_EXPORT_TYPE CJDTileResourceValueChange : public CJDBaseDataContainer {
 public:
  CJDTileResourceValueChange() = default;
  explicit CJDTileResourceValueChange(int32_t value) : fTileResource(value) {}
  ~CJDTileResourceValueChange() override;
  int32_t fTileResource = 0;
};

class YD_EXPORT_TYPE CJDLineTypeValueChange : public CJDBaseDataContainer {
 public:
  CJDLineTypeValueChange() = default;
  explicit CJDLineTypeValueChange(int32_t value) : fLineType(value) {}
  ~CJDLineTypeValueChange() override;
  int32_t fLineType = 0;
};

class YD_EXPORT_TYPE CJDLineWeightValueChange : public CJDBaseDataContainer {
 public:
  CJDLineWeightValueChange() = default;
  CJDLineWeightValueChange(int16_t weight, uint8_t flag) : fWeight(weight), fFlag(flag) {}
  ~CJDLineWeightValueChange() override;
  int16_t fWeight = 0;
  uint8_t fFlag = 0;
};

class YD_EXPORT_TYPE CJDListItemValue : public CJDBaseDataContainer {
 public:
  CJDListItemValue() = default;
  CJDListItemValue(const TXString& text, int64_t data, int32_t value);
  CJDListItemValue(const TXString& text, const TXString& text2, int32_t value);
  CJDListItemValue(const TXString& text, int64_t data, const TXString& text2, int32_t value);
  CJDListItemValue(const TXString& text, int64_t data, const TXString& text2, double realValue, int32_t value);
  ~CJDListItemValue() override;
  TXString fText;
  int64_t fData = 0;
  double fRealValue = 0;
  TXString fText2;
  int32_t fValue = 0;
};

class CJDMenuItemValue;

// An ordered list of menu items the collection owns.
class YD_EXPORT_TYPE CJDMenuItemCollection : public CJDBaseDataContainer {
 public:
  CJDMenuItemCollection() = default;
  CJDMenuItemCollection(const CJDMenuItemCollection& other);
  CJDMenuItemCollection& operator=(const CJDMenuItemCollection& other);
  ~CJDMenuItemCollection() override;

  // Appends a full copy of the item; false (and no change) when it cannot be
  // allocated.
  bool AddItem(const CJDMenuItemValue& item);
  size_t GetCount() const { return fItems.size(); }
  // The item at a 0-based index, null past the end; the collection keeps it.
  CJDMenuItemValue* GetItem(size_t index) const;
  bool RemoveItem(size_t index);
  void Clear();
  // The same item objects in the same order (identity, not content).
  bool operator==(const CJDMenuItemCollection& other) const;
  bool operator!=(const CJDMenuItemCollection& other) const { return !(*this == other); }

  std::vector<CJDMenuItemValue*> fItems;
};

// A menu item. Its state set holds codes: 0 disabled, 1 checked; other codes
// are kept and compared like these. A marker item carries nothing else.
class YD_EXPORT_TYPE CJDMenuItemValue : public CJDBaseDataContainer {
 public:
  CJDMenuItemValue() = default;
  CJDMenuItemValue(const CJDMenuItemValue& other);
  CJDMenuItemValue(const TXString& text, int64_t data);
  CJDMenuItemValue(const TXString& text, const TXString& text3);
  CJDMenuItemValue(const TXString& text, int64_t data, const TXString& text3, double realValue);
  CJDMenuItemValue(const TXString& text, int64_t data, const TXString& text2);
  explicit CJDMenuItemValue(bool marker);
  CJDMenuItemValue& operator=(const CJDMenuItemValue& other);
  ~CJDMenuItemValue() override;

  bool IsEnabled() const { return fStates.count(0) == 0; }
  void SetEnabled(bool enabled);
  bool IsChecked() const { return fStates.count(1) != 0; }
  void SetChecked(bool checked);
  void SetSubItems(const CJDMenuItemCollection& items) { fSubItems = items; }
  bool operator==(const CJDMenuItemValue& other) const;
  bool operator!=(const CJDMenuItemValue& other) const { return !(*this == other); }

  TXString fText;
  TXString fText2;
  int64_t fData = 0;
  double fRealValue = 0;
  TXString fText3;
  uint8_t fMarker = 0;
  std::set<int32_t> fStates;
  CJDMenuItemCollection fSubItems;
};

// The host's list behind a class or layer pull-down: one counted reference.
class YD_EXPORT_TYPE CJDClassAndLayerPulldownCollection : public CJDBaseDataContainer {
 public:
  CJDClassAndLayerPulldownCollection() = default;
  // Takes over the holder's reference: adds one of its own, releases the
  // holder's and empties the holder.
  explicit CJDClassAndLayerPulldownCollection(IYDUnknown*& holder);
  CJDClassAndLayerPulldownCollection(const CJDClassAndLayerPulldownCollection&) = delete;
  CJDClassAndLayerPulldownCollection& operator=(const CJDClassAndLayerPulldownCollection&) = delete;
  ~CJDClassAndLayerPulldownCollection() override;
  IYDUnknown* fHostList = nullptr;
};

class YD_EXPORT_TYPE CJDClassAndLayerPulldownItemValue : public CJDBaseDataContainer {
 public:
  CJDClassAndLayerPulldownItemValue() = default;
  CJDClassAndLayerPulldownItemValue(const TXString& name, bool flag, const TXString& text2, int32_t value);
  ~CJDClassAndLayerPulldownItemValue() override;
  TXString fName;
  uint8_t fFlag = 0;
  TXString fText2;
  int32_t fValue = -999;
  uint8_t fFlag2 = 0;
};

// The layouts of the containers without library types, as a 64-bit build
// lays them out: the virtual table pointer, then the fields.
static_assert(sizeof(CJDIntValueChange) == 16 && sizeof(CJDRangedValueChange) == 24);
static_assert(sizeof(CJDColorValueChange) == 16 && sizeof(CJDPatternValueChange) == 16);
static_assert(sizeof(CJDPatternWithColorValueChange) == 56 && sizeof(CJDLineWeightValueChange) == 16);
static_assert(sizeof(CJDStringValueChange) == 120 && sizeof(CJDListItemValue) == 144);
static_assert(sizeof(CJDClassAndLayerPulldownCollection) == 16 && sizeof(CJDClassAndLayerPulldownItemValue) == 136);
