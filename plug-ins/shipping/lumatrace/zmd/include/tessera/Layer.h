// Layers: elements that group others under shared switches and a colour;
// they nest through their own child lists.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/Math.h"

namespace Tessera {

namespace LayerIds {
constexpr int32_t kType = 100004801;
constexpr int32_t kChunkLayer = 110313;
constexpr int32_t kColor = 1009;
}  // namespace LayerIds

// A layer list: its members are layers, made through the application's
// layer hook when a list is read.
class RootLayer : public RootList2D {
 public:
  using RootList2D::RootList2D;
  // A new member of this list's kind for a type id (null: not accepted).
  virtual BaseList2D* AllocMember(int32_t type);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

class LayerObject : public BaseList4D {
 public:
  LayerObject();

  static LayerObject* Alloc() { return new LayerObject(); }
  static void Free(LayerObject*& layer) { DeleteObj(layer); }
  // The member factory of layer lists.
  static BaseList2D* AllocForList() { return Alloc(); }

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  bool NodeDataCheck(int32_t kind, void* data, void* extra) const override { return true; }
  virtual bool IsLayer() const { return true; }

  LayerObject* GetNext() const { return static_cast<LayerObject*>(GeListNode::GetNext()); }
  LayerObject* GetPrevious() const { return static_cast<LayerObject*>(GeListNode::GetPrevious()); }
  LayerObject* GetDown() const { return static_cast<LayerObject*>(GetFirstChild()); }
  LayerObject* GetDownLast() const { return static_cast<LayerObject*>(GetLastChildElement()); }
  LayerObject* GetUp() const { return dynamic_cast<LayerObject*>(GetParent()); }

  // Switches 1000 to 1008 and 1010.
  bool GetSwitch(int32_t id) const;
  Vector GetColor() const { return color_; }

 private:
  bool* SwitchFor(int32_t id);

  bool switches_[9] = {false, true, true, true, false, true, true, true, true};
  Vector color_{1, 1, 1};
  bool switch1010_ = true;
};

}  // namespace Tessera
