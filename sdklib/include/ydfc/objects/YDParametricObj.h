// Parametric objects (host type 86): an object whose geometry a plug-in
// regenerates from a record of named parameters. Parameters are 0-based
// here and record fields 1-based in the host.
#pragma once

#include "TXStringArray.h"
#include "ydfc/objects/FieldNameCache.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"

namespace YDFC::YDObjects {

class YDParametricObj : public YDGroupObj {
 public:
  YDParametricObj();
  explicit YDParametricObj(KDObjectHandle h);
  explicit YDParametricObj(const YDObject& other);
  // Defines the kind in the document, then places a new object.
  YDParametricObj(const TXString& universalName, const YDPoint2D& location, double angleDegrees);
  YDParametricObj(const TXString& universalName, KDObjectHandle path);
  YDParametricObj(const YDParametricObj& other);
  // Empties the cache and binds to the other wrapper's handle.
  YDParametricObj& operator=(const YDObject& other);
  YDParametricObj& operator=(const YDParametricObj& other) { return *this = static_cast<const YDObject&>(other); }
  ~YDParametricObj() override { fNameCache.clear(); }

  KDObjectHandle GetRecordHandle() const { return fRecord; }
  KDObjectHandle GetFormatHandle() const { return fFormat; }
  bool IsBound() const { return fRecord && fFormat; }

  // Cached; an absent name is asked for once per wrapper.
  int64_t GetParamIndex(const TXString& name);
  int64_t GetParamIndexUncached(const TXString& name) const;
  size_t GetParamCount() const;
  TXString GetParamName(int64_t index) const;

  int32_t GetParamType(const TXString& name);
  // A parameter that cannot be read answers the caller's fallback.
  int32_t GetParamLong(const TXString& name, int32_t fallback = 0);
  bool GetParamBool(const TXString& name, bool fallback = false);
  double GetParamReal(const TXString& name, double fallback = 0.0);
  TXString GetParamTextValue(const TXString& name);
  TXString GetParamFormattedValue(const TXString& name);
  // Raw text of a text parameter, formatted text of any other.
  TXString GetParamString(const TXString& name);
  void SetParamLong(const TXString& name, int32_t value);
  void SetParamBool(const TXString& name, bool value);
  void SetParamReal(const TXString& name, double value);
  void SetParamTextValue(const TXString& name, const TXString& value);
  void SetParamFormattedValue(const TXString& name, const TXString& value);
  void SetParamString(const TXString& name, const TXString& value);
  void ClearParamChoices(const TXString& name);
  void AddParamChoice(const TXString& name, const TXString& choice, bool flag);
  size_t GetParamChoiceCount(const TXString& name);
  void GetParamChoice(const TXString& name, size_t k, TXString& key, TXString& text);
  void GetParamChoices(const TXString& name, ChoiceList& list) const;
  // Replaces a pop-up parameter's choices by the list, in its order. A
  // parameter's choice is kept as its key; the host shows the key's display
  // text, so the list's display texts are not stored.
  void SetParamChoices(const TXString& name, const ChoiceList& choices) {
    ClearParamChoices(name);
    for (const auto& choice : choices) AddParamChoice(name, choice.first, false);
  }
  // x from the parameter of that name, y from the one whose name ends in Y.
  YDPoint2D GetParamPoint(const TXString& name);
  void SetParamPoint(const TXString& name, const YDPoint2D& pt);

  int32_t GetParamTypeByIndex(int64_t index) const;
  TXString GetParamStringByIndex(int64_t index) const;
  void SetParamStringByIndex(int64_t index, const TXString& value);
  int32_t GetParamLongByIndex(int64_t index, int32_t fallback = 0) const;
  void SetParamLongByIndex(int64_t index, int32_t value);
  bool GetParamBoolByIndex(int64_t index, bool fallback = false) const;
  void SetParamBoolByIndex(int64_t index, bool value);
  double GetParamRealByIndex(int64_t index, double fallback = 0.0) const;
  void SetParamRealByIndex(int64_t index, double value);
  TXString GetParamTextValueByIndex(int64_t index) const;
  void SetParamTextValueByIndex(int64_t index, const TXString& value);
  TXString GetParamFormattedValueByIndex(int64_t index) const;
  void SetParamFormattedValueByIndex(int64_t index, const TXString& value);
  size_t GetParamChoiceCountByIndex(int64_t index) const;
  void GetParamChoiceByIndex(int64_t index, size_t k, TXString& key, TXString& text) const;
  void GetParamChoicesByIndex(int64_t index, ChoiceList& list) const;
  void ClearParamChoicesByIndex(int64_t index);
  void AddParamChoiceByIndex(int64_t index, const TXString& choice, bool flag);

  // The universal name of the object's kind.
  TXString GetParametricName() const;
  YDRecordFormatObj GetParamFormatObj() const { return YDRecordFormatObj(fFormat, kRecordKindOrdinary); }
  YDRecordObj GetParamRecordObj() const { return YDRecordObj(fRecord, kRecordKindOrdinary); }

  // Localized names and choices.
  TXString GetParametricLocalizedName() const;
  TXString GetParamLocalizedName(int64_t index) const;
  bool GetParamChoiceUniversalNames(int64_t index, TXStringArray& out) const;
  bool GetParamChoiceDisplayNames(int64_t index, TXStringArray& out) const;
  bool GetChoiceDisplayName(const TXString& paramName, const TXString& choice, TXString& out) const;

  // Placement.
  void GetMatrix(YDTransformMatrix& out) const;
  YDPoint2D GetLocation();
  void SetLocation(const YDPoint2D& pt);
  double GetRotation() const;
  double GetRotation360() const;
  void GetEndPoints(YDPoint2D& start, YDPoint2D& end) const;
  void SetEndPoints(const YDPoint2D& start, const YDPoint2D& end);
  KDObjectHandle GetPathObject() const;
  bool SetPathObject(KDObjectHandle path);
  KDObjectHandle GetProfileGroup() const;
  bool SetProfileGroup(KDObjectHandle profile);
  // Shows or hides one of the object's custom control points (from 0).
  void SetControlPointVisibility(int16_t index, bool visible);
  void ClearMirroring(bool& wasMirrored);
  int32_t GetPluginStyleIndex() const;
  KDObjectHandle GetPluginStyle() const;
  int16_t GetObjectProperty1165() const { return GetObjectProperty1165(fHandle); }
  // The direction in degrees, [0, 360), of the U vector of the object's
  // transformation: how far it is turned in plan.
  double GetRotationAngle() const;
  void ParamRoutine772(int64_t index, bool flag);
  void ParamRoutine771(int64_t index, bool flag);
  bool ParamRoutine1097(int64_t index, bool flag);
  // A parameter (0-based index) shown or hidden in the palette, enabled or
  // disabled there, and a widget (0-based) shown or hidden: the host
  // numbers them from 1.
  void SetParamVisible(int64_t index, bool visible);
  void SetParamEnabled(int64_t index, bool enabled);
  bool SetWidgetVisible(int64_t index, bool visible);

  static bool IsParametricObject(KDObjectHandle h);
  static bool IsParametricOfName(KDObjectHandle h, const TXString& universalName);
  // The object is a parametric object whose parameter format has the name.
  static bool GetParametricRecordFormat(KDObjectHandle h, const TXString& formatName) {
    return IsParametricOfName(h, formatName);
  }
  static bool HasObjectProperty1165(KDObjectHandle h, int16_t code);
  static int16_t GetObjectProperty1165(KDObjectHandle h);
  static KDObjectHandle GetParamFormatHandle(KDObjectHandle h, KDObjectHandle fallback);
  static KDObjectHandle GetParamRecordHandle(KDObjectHandle h, KDObjectHandle fallback);
  static KDObjectHandle DefineParametric(const TXString& universalName, uint8_t prefWhen);

 private:
  void BindParamRecord(KDObjectHandle h);
  static void FindParamRecord(KDObjectHandle h, KDObjectHandle& record, KDObjectHandle& format);

  KDObjectHandle fRecord = nullptr;
  KDObjectHandle fFormat = nullptr;
  ParamNameCache fNameCache;

  friend bool GetParametricRecord(KDObjectHandle object, KDObjectHandle& record, KDObjectHandle& format);
};

// The first record attached to the object whose format is a parametric
// format, with that format; false (both null) when there is none.
bool GetParametricRecord(KDObjectHandle object, KDObjectHandle& record, KDObjectHandle& format);

}  // namespace YDFC::YDObjects
