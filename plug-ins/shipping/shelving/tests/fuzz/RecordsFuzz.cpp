// Reads an input as the stream of one stored class and writes it back: a
// read must stay inside the area, and what was read must size and write
// to exactly the sizer's count.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AttributesModel.h"
#include "BackModel.h"
#include "CorpusModel.h"
#include "FurnitureSubModels.h"
#include "SizeChecks.h"
#include "Material.h"
#include "MaterialPersistence.h"
#include "PlinthScribe.h"
#include "SectionModel.h"
#include "SubModel.h"
#include "ObjectIdentity.h"
#include "StoredObjects.h"

using namespace Shelving;

namespace {
std::unique_ptr<YDNamedDataObject> Make(uint8_t which) {
  // 0 to 15 the first classes, 16 to 19 those added after them, 20 the
  // texture record of a part.
  if (which == 20) return std::make_unique<PartTextures>();
  switch (which < 16 ? which : 16 + (which - 16) % 4) {
    case 16: return std::make_unique<AttributesModel>(-1);
    case 17: return std::make_unique<MaterialSetModel>();
    case 18: return std::make_unique<ViewDependentDimensionsModel>();
    case 19: return std::make_unique<ColumnDataObject>();
    case 10: return std::make_unique<SectionModel>();
    case 11: return std::make_unique<CorpusModel>();
    case 12: return std::make_unique<BackModel>();
    case 13: return std::make_unique<PlinthModel>();
    case 14: return std::make_unique<ScribeModel>();
    case 15: return std::make_unique<SettingsModel>();
    case 0: return std::make_unique<EmptyNamedDataObject>(TXString("1"), FourCC("RJSB"));
    case 1: return std::make_unique<ObjectWithID>(static_cast<KDObjectHandle>(nullptr), TXString());
    case 2: return std::make_unique<PIOContainerPartsUUIDModel>();
    case 3: return std::make_unique<NCProgramInfo>();
    case 4: return std::make_unique<CabinetNCProgramInfos>();
    case 5: return std::make_unique<CabinetSlaveMasterNames>();
    case 6: return std::make_unique<CabinetSlaveObject>();
    case 7: return std::make_unique<ConstructionParts>();
    case 8: return std::make_unique<FittingsTypeObject>();
    default: return std::make_unique<Material>(20.0);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The stream in a block of its own, so a read past it is caught.
  std::vector<uint8_t> stream(data + 1, data + size);
  std::unique_ptr<YDNamedDataObject> object = Make(data[0]);
  YDDataObjectReader reader(stream.data(), stream.data() + stream.size());
  object->Read(reader);
  if (reader.Offset() > stream.size()) __builtin_trap();
  YDDataObjectSizer sizer;
  object->Write(sizer);
  std::vector<uint8_t> out(sizer.GetSize());
  YDDataObjectWriter writer(out.data());
  object->Write(writer);
  // The writer checks no bound: a write past the sized buffer shows up here
  // (or under the address sanitizer before).
  if (writer.Position() != out.data() + out.size()) __builtin_trap();
  return 0;
}
