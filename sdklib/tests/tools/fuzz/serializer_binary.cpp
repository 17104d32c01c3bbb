// libFuzzer target: the serializer's binary reader, as Load and ReadRawFile
// use it, and the byte-order detection on the same bytes. Whatever the bytes,
// it must answer without reading outside them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ydfc/tools/DataSerializer.h"

using YDFC::Tools::YDDataSerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so reading one byte past the input is caught.
  std::vector<uint8_t> bytes(data, data + size);
  YDDataSerializer s;
  if (s.ReadFrom(bytes.data(), bytes.size())) {
    std::vector<uint8_t> out(s.GetSerializedSize());
    s.WriteTo(out.data());
    for (size_t i = 0; i < s.GetGroupCount(); ++i)
      if (auto* g = s.GetGroupAt(i))
        for (size_t k = 0; k < g->GetValueCount(); ++k)
          if (auto* v = g->GetValueAt(k)) (void)(v->GetInt() + v->GetDouble() + double(v->GetText().GetLength()));
  }
  YDDataSerializer detect;
  detect.ResetByteOrder();
  detect.ReadFrom(bytes.data(), bytes.size());
  return 0;
}
