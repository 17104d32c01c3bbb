// Custom value type 450000019: the objects placed on a sky (sun, moon,
// stars, pictures) by two angles, with their size, amount, files and an
// embedded image.
#pragma once

#include <cstdint>

#include "tessera/CustomData.h"
#include "tessera/DynArray.h"
#include "tessera/FilePath.h"
#include "tessera/String.h"

namespace Tessera {

class BaseBitmap;
class GeData;
class HyperFile;
class ParamPath;

namespace SkyObjectIds {
constexpr int32_t kTypeId = 450000019;
// Element parameters: 10000 + 20 * element id + sub-id.
constexpr int32_t kFirstParameter = 10000;
constexpr int32_t kIdsPerElement = 20;
enum Sub : int32_t { kName = 0, kHorizontalAngle = 1, kVerticalAngle = 2, kAngularSize = 3, kAmount = 4, kEnabled = 5 };
}  // namespace SkyObjectIds

class SkyObject {
 public:
  SkyObject() = default;
  SkyObject(const SkyObject&) = delete;
  SkyObject& operator=(const SkyObject&) = delete;
  virtual ~SkyObject();

  double verticalAngle = 0;
  double horizontalAngle = 0;
  double angularSize = 0;
  double amount = 0;
  String name;
  FilePath imageFile;
  FilePath secondaryFile;
  bool option = false;
  bool enabled = false;
  BaseBitmap* preview = nullptr;  // owned
  int32_t id = 0;
  uint8_t* imageData = nullptr;  // owned
  int32_t imageSize = 0;
};

class SkyObjects : public CDynamicObjectArray<SkyObject> {
 public:
  SkyObjects() = default;
  ~SkyObjects() override { FreeAll(); }

  SkyObject* AllocElement() override;
  void FreeElement(SkyObject** slot) override;
  SkyObject* CopyElement(const SkyObject* source, TransArray* trans) const override;
  bool ReadElement(HyperFile* hf, SkyObject* element, int32_t level) override;
  bool WriteElement(HyperFile* hf, const SkyObject* element) const override;
  bool ElementsEqual(const SkyObject* a, const SkyObject* b) const override;

  // By the first level id of the path: element id (d - 10000) / 20, sub-id
  // (d - 10000) % 20. False when no element has that id.
  bool GetElementParameter(const ParamPath& path, GeData* out, int32_t* flags) const;
  bool SetElementParameter(const ParamPath& path, const GeData& value, int32_t* flags);
  SkyObject* FindElement(int32_t elementId) const;

  int32_t nextId = 0;
};

CustomDataType SkyObjectsCustomType();

}  // namespace Tessera
