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

  YDFC::Tools::ObjectUuid u;
  if (u.FromText(t)) {
    // Accepted: the canonical text reads back to the same value.
    YDFC::Tools::ObjectUuid back;
    if (!back.FromText(u.ToText()) || !(back == u)) std::abort();
  } else if (!u.IsNull()) {
    std::abort();  // refused texts leave the value alone
  }

  YDVariant v{YDVariant::EKind(data[0] % 12)};
  v.SetFromString(t);
  (void)v.GetAsString();
  (void)v.GetAsReal();
  (void)v.GetAsInt64();
  return 0;
}
