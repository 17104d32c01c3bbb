// Layers and layer lists.
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Layer.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

// Defines layers and the lists that hold them. A layer carries nine indexed switches, one separate
// switch and a colour, and owns a child list of further layers, so layers nest. GetParameter and
// SetParameter answer for the switches and the colour and pass other ids to the base class. Write
// and Read mirror each other: base data first, then the children in a list chunk, then the layer's
// own chunk, whose level tells Read which trailing fields exist. Cloning runs through GetClone and
// CopyTo, which call each other down the tree.
constexpr int32_t kChunkList = 110100;
constexpr int32_t kTypeElement = 110050;

}  // namespace

// A hook set by the application replaces the default here; AllocMember goes through this function,
// so layers read from a file are created by the hook too.
BaseList2D* AppCreateLayer() {
  if (BaseList2D* (*hook)() = GetAppHooks().createLayer) return hook();
  return LayerObject::AllocForList();
}

RootList2D* AppCreateLayerList() {
  if (RootList2D* (*hook)() = GetAppHooks().createLayerList) return hook();
  return new RootLayer();
}

bool RootLayer::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != LayerIds::kType) return false;
  // Like materials and render settings, a layer read from a stream belongs
  // to no document until it is inserted into one.
  return ReadMember(hf, AllocMember(id), false);
}

BaseList2D* RootLayer::AllocMember(int32_t type) { return type == LayerIds::kType ? AppCreateLayer() : nullptr; }

bool RootLayer::Write(HyperFile* hf) { return WriteMembers(hf, false); }

GeListNode* RootLayer::GetClone(int32_t flags, TransArray* trans) {
  auto* head = new RootLayer();
  if (!head) return nullptr;
  // A failed copy deletes the new head, so the caller gets either a complete list or null.
  if (!RootList2D::CopyTo(head, flags, trans)) {
    DeleteObj(head);
    return nullptr;
  }
  return head;
}

LayerObject::LayerObject() : BaseList4D(LayerIds::kType) {
  // If this allocation fails the layer exists without a child list, which is why Write tests the
  // pointer and Read creates a list when none is there.
  if (auto* children = new RootLayer(this)) SetChildList(children);
}

bool LayerObject::IsInstanceOf(int32_t type) const {
  return type == LayerIds::kType || type == kTypeElement || BaseList4D::IsInstanceOf(type);
}

bool* LayerObject::SwitchFor(int32_t id) {
  // The id maps straight to an index: 1003 gives switches_[3]. 1009 is not a switch and yields
  // null, and 1010 has its own field.
  if (id >= 1000 && id <= 1008) return &switches_[id - 1000];
  if (id == 1010) return &switch1010_;
  return nullptr;
}

bool LayerObject::GetSwitch(int32_t id) const {
  if (id >= 1000 && id <= 1008) return switches_[id - 1000];
  return id == 1010 && switch1010_;
}

bool LayerObject::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  if (bool* s = SwitchFor(first)) {
    out->SetInt(*s ? 1 : 0);
    return true;
  }
  if (first == LayerIds::kColor) {
    // Component 0 means the whole colour and 1000 to 1002 one channel. Another component leaves
    // the output untouched but still counts as handled.
    switch (id.GetLevel(1).id) {
      case 0: out->SetVector(color_); break;
      case 1000: out->SetFloat(color_.x); break;
      case 1001: out->SetFloat(color_.y); break;
      case 1002: out->SetFloat(color_.z); break;
      default: break;
    }
    return true;
  }
  return BaseList4D::GetParameter(id, out);
}

bool LayerObject::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  if (bool* s = SwitchFor(first)) {
    *s = value.GetIntValue() != 0;
    // The document's bit 32 tells whether a layer has its first switch on.
    if (first == 1000)
      if (BaseDocument* doc = GetDocument()) doc->ChangeBit(32, *s ? 1 : 2);
    return true;
  }
  if (first == LayerIds::kColor) {
    switch (id.GetLevel(1).id) {
      case 0: color_ = value.GetVector(); break;
      case 1000: color_.x = value.GetFloat(); break;
      case 1001: color_.y = value.GetFloat(); break;
      case 1002: color_.z = value.GetFloat(); break;
      default: break;
    }
    return true;
  }
  return BaseList4D::SetParameter(id, value);
}

bool LayerObject::Write(HyperFile* hf) {
  if (!BaseList4D::Write(hf)) return false;
  RootList2D* children = GetChildList();
  // The layer's own chunk holds the list's output, which is a list chunk of
  // its own.
  if (children && !children->IsEmpty()) {
    if (!hf->WriteChunkStart(kChunkList, 0) || !children->Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  // Level 2 announces both late fields: Read takes switch 0 from level 1 on and switch 1010 from
  // level 2 on. A further field belongs at the end, with a higher level.
  if (!hf->WriteChunkStart(LayerIds::kChunkLayer, 2)) return false;
  // Switch 0 is left out here and written after the colour; Read relies on that order.
  for (int32_t i = 1; i <= 8; ++i)
    if (!hf->WriteBool(switches_[i])) return false;
  return hf->WriteVector(color_) && hf->WriteBool(switches_[0]) && hf->WriteBool(switch1010_) &&
         hf->WriteChunkEnd();
}

bool LayerObject::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList4D::Read(hf, id, level)) return true;
  if (id == kChunkList) {
    if (!GetChildList()) {
      auto* children = new RootLayer(this);
      if (!children) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      SetChildList(children);
    }
    GetChildList()->SetOwner(this);
    // The chunk's contents go to the list: its own list chunk, or, as files
    // written before kept them, the member chunks themselves.
    GetChildList()->ReadChunks(hf, true);
    return true;
  }
  // Returning false reports the chunk as not handled here.
  if (id != LayerIds::kChunkLayer) return false;
  bool b = false;
  for (int32_t i = 1; i <= 8; ++i)
    if (hf->ReadBool(&b)) switches_[i] = b;
  Vector c;
  if (hf->ReadVector(&c)) color_ = c;
  if (level >= 1 && hf->ReadBool(&b)) switches_[0] = b;
  if (level >= 2 && hf->ReadBool(&b)) switch1010_ = b;
  hf->SkipChunk();
  return true;
}

bool LayerObject::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<LayerObject*>(dest);
  if (!d || !BaseList4D::CopyTo(dest, flags, trans)) return false;
  for (int32_t i = 0; i < 9; ++i) d->switches_[i] = switches_[i];
  d->color_ = color_;
  d->switch1010_ = switch1010_;
  // The children are cloned with the same flags, so whole subtrees follow, and appending keeps
  // their order. If one clone fails, those already inserted stay under the destination, which
  // GetClone then deletes.
  if (!(flags & kCopyNoChildren)) {
    for (LayerObject* c = GetDown(); c; c = c->GetNext()) {
      auto* clone = static_cast<LayerObject*>(c->GetClone(flags, trans));
      if (!clone) return false;
      GeListNode::InsertAsLastChild(clone, d);
    }
  }
  return true;
}

GeListNode* LayerObject::GetClone(int32_t flags, TransArray* trans) {
  LayerObject* l = Alloc();
  if (!l) return nullptr;
  if (!CopyTo(l, flags, trans)) {
    DeleteObj(l);
    return nullptr;
  }
  return l;
}

}  // namespace Tessera
