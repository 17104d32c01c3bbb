// libFuzzer target over the material stream reader of the materials object
// (texture import hands the host such streams and reads them back): what
// it read is written back as a stream and freed.
#include <cstddef>
#include <cstdint>

#include "materials/Materials.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tessera::Material* m = Lumatrace::MaterialFromStream(data, size);
  if (!m) return 0;
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  path.AttachWriteMemory(&memory);
  Tessera::HyperFile file;
  if (file.Open(0, path, Tessera::kFileWrite)) {
    m->WriteChunk(&file, 5703);
    file.Close();
  }
  Tessera::Material::FreeMaterial(m);
  return 0;
}
