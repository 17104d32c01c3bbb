// Classes (object categories) by index, their attributes, and the fill and
// pen pattern values that classes and objects carry.
#pragma once

#include <cstdint>
#include <functional>

#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDObjects {

// A fill pattern or a pen pattern: 0 none, 1 the solid fill, 2 the solid pen;
// a negative value names a resource by its negated internal index.
class YDPattern {
 public:
  YDPattern(int32_t value, bool isFill)
      : fIsFill(isFill), fFillValue(isFill ? value : 0), fPenValue(isFill ? 0 : value) {}
  YDPattern(const YDPattern& other) = default;
  YDPattern& operator=(const YDPattern& other) = default;
  virtual ~YDPattern() = default;

  bool IsFill() const { return fIsFill; }
  int32_t GetValue() const { return fIsFill ? fFillValue : fPenValue; }
  bool IsNone() const { return GetValue() == 0; }
  void SetNone() { SetValue(0); }
  // 1 or 2 for either kind.
  bool IsSolid() const { return GetValue() == 1 || GetValue() == 2; }
  void SetSolid() { SetValue(fIsFill ? 1 : 2); }
  // Fill patterns naming a resource of that type; -2 answers true to all four.
  bool IsFillResource66() const { return IsFillResourceOfType(66); }
  bool IsFillResource120() const { return IsFillResourceOfType(120); }
  bool IsFillResource119() const { return IsFillResourceOfType(119); }
  bool IsFillResource108() const { return IsFillResourceOfType(108); }
  bool IsPenResource96() const;

 private:
  void SetValue(int32_t v) { (fIsFill ? fFillValue : fPenValue) = v; }
  bool IsFillResourceOfType(int16_t type) const;

  bool fIsFill;
  int32_t fFillValue;
  int32_t fPenValue;
};

// The attributes of a class; every call passes the class index to the host.
class YDClassAttr {
 public:
  explicit YDClassAttr(int32_t classIndex) : fIndex(classIndex) {}
  YDClassAttr(const YDClassAttr& other) = default;
  YDClassAttr& operator=(const YDClassAttr& other) = default;
  virtual ~YDClassAttr() = default;

  int32_t GetIndex() const { return fIndex; }
  // Entries 0 to 3 of the class's colour record.
  Tools::CRGBColor GetFillForeColor() const;
  Tools::CRGBColor GetFillBackColor() const;
  Tools::CRGBColor GetPenForeColor() const;
  Tools::CRGBColor GetPenBackColor() const;
  void SetFillForeColor(const Tools::CRGBColor& color);
  void SetFillBackColor(const Tools::CRGBColor& color);
  void SetPenForeColor(const Tools::CRGBColor& color);
  void SetPenBackColor(const Tools::CRGBColor& color);
  int16_t GetLineWeight() const;
  void SetLineWeight(int16_t weight);
  YDPattern GetFillPattern() const;
  void SetFillPattern(const YDPattern& pattern);
  YDPattern GetPenPattern() const;
  void SetPenPattern(int32_t value);
  void SetPenPattern(const YDPattern& pattern);
  // The first of three values; the other two through the pointers.
  int16_t GetValueTriple(int16_t* second, int16_t* third) const;
  void SetValueTriple(int16_t first, int16_t second, int16_t third);
  int32_t GetValueC() const;
  void SetValueC(int32_t value);
  void SetFlag(bool flag);

 private:
  void SetColorEntry(int entry, const Tools::CRGBColor& color);
  Tools::CRGBColor GetColorEntry(int entry) const;
  int32_t fIndex;
};

class YDClass {
 public:
  explicit YDClass(int32_t index) : fIndex(index) {}
  // The class of that name, or the default class when the name denotes none.
  explicit YDClass(const TXString& name);
  YDClass(const YDClass& other) = default;
  YDClass& operator=(const YDClass& other) = default;
  virtual ~YDClass() = default;

  int32_t GetIndex() const { return fIndex; }
  bool IsValid() const;
  TXString GetClassName() const;
  void MakeActive() const;
  void DeleteClass() const;
  bool GetUseAttributes() const;
  void SetUseAttributes(bool use) const;
  int16_t GetShortValue() const;
  void SetShortValue(int16_t value) const;
  // A class's short value is its visibility (0 shown, -1 hidden):
  // the same routines under the names the automatic classes use.
  int16_t GetVisibility() const { return GetShortValue(); }
  void SetVisibility(int16_t value) const { SetShortValue(value); }
  YDClassAttr GetClassAttr() const { return YDClassAttr(fIndex); }
  // The text of the class definition; empty when there is none.
  TXString GetClassText() const;
  void SetClassText(const TXString& text) const;
  // The description the host keeps for the class definition; empty when
  // the index names no definition.
  TXString GetDescription() const;
  void SetDescription(const TXString& text) const;
  int64_t QueryA(int64_t a, int64_t b) const;

  // Not empty, known to the host and valid.
  static bool IsValidClassName(const TXString& name);
  static bool IsValidClassIndex(int32_t index);
  static int32_t GetClassIndex(const TXString& name);
  static bool IsClassHandle(KDObjectHandle h);
  // The internal index of a class definition, else 0.
  static int32_t GetIndexOfHandle(KDObjectHandle h);
  static int32_t GetActiveClassIndex();
  static int32_t GetClassCount();
  static int16_t GetClassPreference();
  static int32_t GetSetting1();
  static int32_t GetSetting2();
  static int32_t GetSetting3();
  static int64_t QueryB(int64_t a, int64_t b, int64_t c);
  // Calls fn for every class definition the host hands out; an empty fn
  // raises std::bad_function_call at the first class.
  static int64_t ForEachClass(uint8_t flag, std::function<void(const YDClass&)> fn, int64_t value);

 private:
  int32_t fIndex;
};

}  // namespace YDFC::YDObjects
