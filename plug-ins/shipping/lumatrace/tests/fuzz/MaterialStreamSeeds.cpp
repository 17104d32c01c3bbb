// Writes the material stream fuzzer's starting inputs: a coloured material
// with a shader and a reflection layer, and a bare one.
#include <cstdio>
#include <memory>
#include <string>

#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"

namespace {

bool Save(const std::string& file, Tessera::Material* m) {
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  path.AttachWriteMemory(&memory);
  Tessera::HyperFile hf;
  if (!hf.Open(0, path, Tessera::kFileWrite)) return false;
  m->WriteChunk(&hf, 5703);
  hf.Close();
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    if (memory.GetBlock(i, &data, &size)) std::fwrite(data, 1, size_t(size), f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  // The materials object holds its preset images itself (megabytes): it
  // lives on the heap.
  auto owned = std::make_unique<Lumatrace::CZentrikMaterials>(nullptr);
  Lumatrace::CZentrikMaterials& materials = *owned;
  auto* coloured = dynamic_cast<Tessera::Material*>(materials.CreateColorMaterial({200, 100, 50}));
  if (!coloured) return 1;
  materials.AddChannel7ColorShader(coloured);
  Lumatrace::AddMirrorLayer(coloured, 0.5, 0.2, {255, 255, 255}, nullptr);
  auto* bare = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  const bool ok = Save(dir + "/coloured", coloured) && bare && Save(dir + "/bare", bare);
  materials.FreeElement(coloured);
  materials.FreeElement(bare);
  return ok ? 0 : 1;
}
