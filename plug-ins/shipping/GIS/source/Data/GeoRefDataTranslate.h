// The translator through which the host converts the texts of stored
// georeferencing records ('GRef'): the flags, the transfer mode, the
// projection name and the parameters are re-stored as texts; the three
// numbers stay numbers.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Data {

// An extension object: at its last release it tells the host, which deletes
// it through the module entry.
class CGeoRefDataTranslate : public YCOMImmediateImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  explicit CGeoRefDataTranslate(CallBackBlock*) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  // The records hold a serializer tree, which the host hands to
  // TranslateData.
  int32_t GetTranslationMode(int32_t tag) override;
  void TranslateData(int32_t tag, YDFC::Tools::YDDataSerializerSimple& data) override;
  void OnFinalRelease() override { ReleaseOwner(); }
  void ReleaseOwner() override {
    if (IYDUnknown* owner = fOwner) {
      fOwner = nullptr;
      owner->Release();
    }
  }
};

}  // namespace Data
