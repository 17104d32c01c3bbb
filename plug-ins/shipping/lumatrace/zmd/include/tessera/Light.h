// Light objects: the node data holding a light's settings in a record of
// its own (colour, brightness, shadows, area sizes, the flare elements and
// the light effect value, IES data), its stored form and the application
// of IES photometric data.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/LightEffect.h"
#include "tessera/Math.h"

namespace Tessera {

class BaseDocument;
class IESLight;

namespace LightIds {
constexpr int32_t kType = 5102;
constexpr int32_t kColor = 90000;
constexpr int32_t kBrightness = 90001;
constexpr int32_t kLightType = 90002;
constexpr int32_t kHalfWidth = 90013;
constexpr int32_t kAreaSize = 100010;
constexpr int32_t kSizePreset = 1002;
constexpr int32_t kEffectPreset = 80014;
constexpr int32_t kElementPreset = 80015;
constexpr int32_t kEffectValue = 80016;
constexpr int32_t kIesFile = 90036;
constexpr int32_t kIesType = 9;
constexpr int32_t kMaxElements = 40;
constexpr int32_t kChunkLevel = 6;
}  // namespace LightIds

struct FlareElement {
  double first = 0;
  double second = 0.2;
  Vector vector{1, 1, 1};
  int32_t kind = 0;
};

// The light's owned IES data.
struct IESLightPointer {
  IESLight* ies = nullptr;

  void Init() { ies = nullptr; }
  // Destroys the held object.
  void Free();
  // A clone of the source's object replaces the held one; nothing when the
  // source holds none.
  void Assign(const IESLight* source);
  // The same; nothing either when both are this pointer.
  void Assign(const IESLightPointer& source);
};

class LightObjectData : public NodeData {
 public:
  // One scalar or vector field of the record.
  struct Slot {
    int32_t id;
    char kind;  // 'f' double, 'i' int32, 'b' bool, 'v' vector
    double value;
    Vector vector;
  };

  LightObjectData();
  ~LightObjectData() override;

  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return LightIds::kChunkLevel; }

  IESLight* GetIES() const { return ies_.ies; }
  // Takes the data over (the old one is released).
  void SetIES(IESLight* ies);
  int32_t GetElementCount() const { return elementCount_; }
  const FlareElement* GetElement(int32_t i) const {
    return (i >= 0 && i < LightIds::kMaxElements) ? &elements_[i] : nullptr;
  }
  const LightEffectValue& GetEffect() const { return effect_; }
  // The record's field of an id (null: not a field of the record).
  Slot* Find(int32_t id);
  const Slot* Find(int32_t id) const;
  double GetFloat(int32_t id) const;
  int32_t GetInt(int32_t id) const;
  bool GetBool(int32_t id) const;
  Vector GetVector(int32_t id) const;
  void SetFloat(int32_t id, double v);
  void SetInt(int32_t id, int32_t v);
  void SetBool(int32_t id, bool v);
  void SetVector(int32_t id, const Vector& v);

  // Each block's fields back to their defaults. The flare block also clears
  // the colours of its elements and of the light effect value, gives the
  // effect value its preset 2 and the elements flare preset 2.
  void InitBlock60000();
  void InitBlock70000();
  void InitBlock50000();
  void InitFlareBlock();
  void InitBlock91000();

 private:
  BaseContainer* OwnerContainer() const;
  void RestoreDefaults(int32_t firstId, int32_t lastId);

  Slot* slots_ = nullptr;
  int32_t slotCount_ = 0;
  int32_t elementCount_ = 0;
  FlareElement elements_[LightIds::kMaxElements];
  LightEffectValue effect_;
  IESLightPointer ies_;
};

// Fills the flare elements from a preset; answers the element count (the
// count is left alone for preset 1).
int32_t ApplyFlarePreset(FlareElement* elements, int32_t* count, int32_t preset);
// The three generated presets (variant 0 to 2); the count made goes to
// `count` (when given) and is the answer.
int32_t GenerateFlareElements(FlareElement* elements, int32_t variant, int32_t* count, int32_t wanted);

// The IES data a light holds (null for another element or none).
IESLight* GetLightIES(BaseList2D* light);
// Copies photometric data onto a light and sizes it in the document's units.
bool ApplyIESLight(BaseList2D* light, IESLight* data, BaseDocument* doc);

}  // namespace Tessera
