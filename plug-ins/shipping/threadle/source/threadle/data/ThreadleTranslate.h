// The translator the host consults about the records the module attaches to
// node objects: the script record 'TPSC' and the port containers 'TPIN' and
// 'TPOT' (five items per input port, six per output port); texts in them
// convert between the Mac code page and UTF-16.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Threadle::Data {

inline constexpr YDIID kThreadleTranslateClass = YDIID::FromString("{D4B93C40-6AF5-4695-A801-E14151C388E1}");

// Counted like a provider: Release at zero releases the held interface and
// answers 0; the host is not told, it deletes the object through the entry
// when it asks to destroy it.
class CThreadleTranslate : public YCOMImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  // Built with the host's call-back block, as the entry builds its objects;
  // the translator keeps nothing of it.
  explicit CThreadleTranslate(CallBackBlock* = nullptr) : YCOMImpl(nullptr) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  // 3 for the port containers, 2 for every other tag.
  int32_t GetTranslationMode(int32_t tag) override;
  void TranslateData(int32_t, YDFC::Tools::YDDataSerializerSimple&) override {}
  size_t GetUTF16TextSize(const char* text) override;
  void ToUTF16Text(const char* text, char16_t* buffer, size_t byteSize) override;
  size_t GetOneByteTextSize(const char16_t* text) override;
  void ToOneByteText(const char16_t* text, char* buffer, size_t byteSize) override;
  bool IsValidItemCount(int32_t tag, int16_t count) override;
};

}  // namespace Threadle::Data
