// Fuzz target of the texts the toolkit classes parse: UUID texts (accepted
// whole or refused, never half-read) and variant texts by every kind. The
// first byte picks the variant kind, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TXString.h"
#include "ydfc/tools/ObjectUuid.h"
#include "ydfc/tools/YDVariant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TXString t(text.c_str(), text.size(), kTXEncodingUTF8);

  // Every text reads as some value, whose canonical text reads back to it.
  YDFC::Tools::ObjectUuid u;
  u.FromText(t);
  YDFC::Tools::ObjectUuid back;
  back.FromText(u.ToText());
  if (!(back == u)) std::abort();

  YDVariant v{YDVariant::EKind(data[0] % 12)};
  v.SetFromString(t);
  (void)v.GetAsString();
  (void)v.GetAsReal();
  (void)v.GetAsInt64();
  return 0;
}
