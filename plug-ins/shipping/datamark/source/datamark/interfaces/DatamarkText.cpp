#include "datamark/interfaces/DatamarkText.h"

#include "ydfc/tools/DataSerializerSimple.h"

namespace Datamark::Interfaces {

namespace {

using YDFC::Tools::YDDataSerializerSimple;

const YDDataSerializerSimple::Path kFields{4096, -1};
const YDDataSerializerSimple::Path kChoices{4096, 0};

enum : size_t {
  kEnabledKey = 0,
  kFormulaKey = 1,
  kCalculatedKey = 2,
  kDataTypeKey = 3,
  kStyleKey = 4,
  kAccuracyKey = 5,
  kValueKey = 6,
};

}  // namespace

CDatamarkText::CDatamarkText(KDObjectHandle textObject) : fText(textObject) { Load(); }

void CDatamarkText::Load() {
  YDDataSerializerSimple record(fText, kTextLinkTag);
  if (!fText || !record.Load()) return;
  fEnabled = record.GetBool(kFields, kEnabledKey, false);
  fFormula = record.GetText(kFields, kFormulaKey, TXString());
  fCalculated = record.GetBool(kFields, kCalculatedKey, true);
  fDataType = record.GetInt16(kFields, kDataTypeKey, int16_t(eTextField));
  // The two format bytes are stored with the one-byte kind of the bools.
  fFieldStyle = uint8_t(record.GetUInt8(kFields, kStyleKey, uint8_t(0)));
  fFieldAccuracy = uint8_t(record.GetUInt8(kFields, kAccuracyKey, uint8_t(0)));
  fValue = record.GetText(kFields, kValueKey, TXString());
  fChoices.clear();
  // Keys are positions: a key that was never written below a written one is
  // stored as a single zero byte, which ends the list like a key beyond the
  // last.
  for (size_t i = 0;; ++i) {
    std::vector<uint8_t> bytes;
    TXString choice;
    if (!record.GetBytes(kChoices, i, bytes) || bytes.size() <= 1 || !record.GetText(kChoices, i, choice)) break;
    fChoices.push_back(choice);
  }
}

void CDatamarkText::Save() {
  if (!fText) return;
  YDDataSerializerSimple record(fText, kTextLinkTag);
  record.Load();
  record.SetBool(kFields, kEnabledKey, fEnabled);
  record.SetText(kFields, kFormulaKey, fFormula);
  record.SetBool(kFields, kCalculatedKey, fCalculated);
  record.SetInt16(kFields, kDataTypeKey, int16_t(fDataType));
  record.SetBool(kFields, kStyleKey, fFieldStyle);
  record.SetBool(kFields, kAccuracyKey, fFieldAccuracy);
  record.SetText(kFields, kValueKey, fValue);
  for (size_t i = 0; i < fChoices.size(); ++i) record.SetText(kChoices, i, fChoices[i]);
  // A shortened list ends where it ends: the stored choice after it becomes
  // the single zero byte that ends a list, or it would come back on load.
  if (record.HasValue(kChoices, fChoices.size())) record.SetBytes(kChoices, fChoices.size(), {0});
  record.Save(false);
}

void CDatamarkText::SaveEnabled(KDObjectHandle textObject, bool enabled) {
  if (!textObject) return;
  YDDataSerializerSimple record(textObject, kTextLinkTag);
  record.Load();
  record.SetBool(kFields, kEnabledKey, enabled);
  record.Save(false);
}

bool CDatamarkText::HasIncrementingValue() const {
  return fEnabled && fCalculated && fFormula.Find(TXString("#INC_")) >= 0;
}

}  // namespace Datamark::Interfaces
