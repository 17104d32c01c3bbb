// The translator through which the host converts the texts of the
// irrigation document data ('irsx') of older documents.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Irrigation::Data {

// Counted as any SDK object: its last release only lets go of its owner;
// the host deletes it through the module entry.
class CDocumentIrrigationTranslate : public YCOMImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  CDocumentIrrigationTranslate() = default;
  explicit CDocumentIrrigationTranslate(CallBackBlock*) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  int32_t GetTranslationMode(int32_t tag) override;
  void TranslateData(int32_t tag, YDFC::Tools::YDDataSerializerSimple& data) override;
  // The data and tree pass-through operations keep the interface's shared
  // defaults (the result takes the source): the host and the other
  // modules' translators rely on that one behaviour of the interface, and
  // a translator of its own mode never gets those calls.
};

}  // namespace Irrigation::Data
