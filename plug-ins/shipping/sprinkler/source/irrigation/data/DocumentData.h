// The translator through which the host converts the texts of the
// irrigation document data ('irsx') of older documents.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Irrigation::Data {

// The irrigation translators' answer to data the host hands through: the
// pair is emptied and nothing is reported done.
bool EmptyPassedData(YDFC::Tools::DataPair& pair);

// Counted as any SDK object: its last release only lets go of its owner;
// the host deletes it through the module entry.
class CDocumentIrrigationTranslate : public YCOMImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  CDocumentIrrigationTranslate() = default;
  explicit CDocumentIrrigationTranslate(CallBackBlock*) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  int32_t GetTranslationMode(int32_t tag) override;
  void TranslateData(int32_t tag, YDFC::Tools::YDDataSerializerSimple& data) override;
  // This translator works only through TranslateData: what the host hands
  // through is emptied, not passed on.
  bool PassDataThrough(YDFC::Tools::DataPair& pair) override;
  bool PassTreeThrough(YDFC::Tools::DataPair& pair) override;
};

}  // namespace Irrigation::Data
