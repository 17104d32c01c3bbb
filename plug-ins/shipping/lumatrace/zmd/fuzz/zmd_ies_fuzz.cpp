// libFuzzer target over the IES text reader; what it read is evaluated and
// stored once.
#include <cstddef>
#include <cstdint>

#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/IESLight.h"

using namespace Tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IESLight light;
  if (IESLight::LoadText(&light, data, int64_t(size)) != 1) return 0;
  light.Evaluate(Vector(0.6, 0, -0.8));
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  HyperFile hf;
  if (hf.Open(0, path, kFileWrite)) {
    light.Write(&hf);
    hf.Close();
  }
  return 0;
}
