// The text link of one tag text: whether the text is a field of the tag,
// calculated from a formula or entered by the user, and the user's value
// with its data type and choices; stored on the text object as the tagged
// record 'tidt'.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Interfaces {

inline constexpr int32_t kTextLinkTag = 0x74696474;  // 'tidt'

enum FieldDataType : int32_t { eTextField = 0, eIntegerField = 1, eBooleanField = 2, eRealField = 3, ePopupField = 4 };

class CDatamarkText {
 public:
  explicit CDatamarkText(KDObjectHandle textObject);
  virtual ~CDatamarkText() = default;

  void Load();
  void Save();
  // Writes key 0 (enabled) of the text's record alone: every other key keeps
  // what is stored.
  static void SaveEnabled(KDObjectHandle textObject, bool enabled);

  bool IsEnabled() const { return fEnabled; }
  void SetEnabled(bool on) { fEnabled = on; }
  bool IsCalculated() const { return fCalculated; }
  void SetCalculated(bool on) { fCalculated = on; }
  TXString GetFormula() const { return fFormula; }
  void SetFormula(const TXString& formula) { fFormula = formula; }
  TXString GetValue() const { return fValue; }
  void SetValue(const TXString& value) { fValue = value; }
  int32_t GetDataType() const { return fDataType; }
  void SetDataType(int32_t type) { fDataType = type; }
  uint8_t GetFieldStyle() const { return fFieldStyle; }
  void SetFieldStyle(uint8_t style) { fFieldStyle = style; }
  uint8_t GetFieldAccuracy() const { return fFieldAccuracy; }
  void SetFieldAccuracy(uint8_t accuracy) { fFieldAccuracy = accuracy; }
  std::vector<TXString> GetChoices() const { return fChoices; }
  void SetChoices(const std::vector<TXString>& choices) { fChoices = choices; }

  // Its callers' list of data tag services names this HasIncrementingValue, true when the link is
  // enabled and its formula holds "#INC_"; the data tag's own text names it HasIncrementingValue
  // too, and also asks that the field be calculated. The two texts differ and the data tag's
  // defines it, so a field that is not calculated has no incrementing value.
  bool HasIncrementingValue() const;

 private:
  KDObjectHandle fText;
  bool fEnabled = false;
  TXString fFormula;
  bool fCalculated = true;
  // Its callers' list of data tag services gives the data type as a short;
  // the text link's own text keeps it as 16 bits in the record and 32 bits
  // in memory. The two texts differ and the text link's defines it.
  int32_t fDataType = eTextField;
  uint8_t fFieldStyle = 0;
  uint8_t fFieldAccuracy = 0;
  TXString fValue;
  std::vector<TXString> fChoices;
};

}  // namespace Datamark::Interfaces
