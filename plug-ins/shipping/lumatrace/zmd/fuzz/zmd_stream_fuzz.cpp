// libFuzzer target over the ZMD stream reader.
#include <cstddef>
#include <cstdint>

#include "tessera/String.h"

int TesseraFuzzOne(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tessera::InitCodePageTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return TesseraFuzzOne(data, size); }
