// The node preview value: its sources, copying, comparison and stored form.
#include <cstring>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/NodePreview.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

void* Create() { return NodePreviewValue::Alloc(); }
void Release(void* p) {
  auto* v = static_cast<NodePreviewValue*>(p);
  NodePreviewValue::Free(v);
}
bool Copy(const void* s, void* d, TransArray* trans) {
  if (!s || !d) return false;
  return static_cast<NodePreviewValue*>(d)->CopyFrom(*static_cast<const NodePreviewValue*>(s), trans);
}
int32_t Compare(const void* a, const void* b) {
  return NodePreviewValue::Differs(static_cast<const NodePreviewValue*>(a), static_cast<const NodePreviewValue*>(b))
             ? 1
             : 0;
}
bool Write(const void* p, HyperFile* hf) { return static_cast<const NodePreviewValue*>(p)->Write(hf); }
bool Read(void* p, HyperFile* hf, int32_t level) { return static_cast<NodePreviewValue*>(p)->Read(hf, level); }

}  // namespace

CustomDataType NodePreviewCustomType() {
  return MakeCustomDataType(NodePreviewIds::kTypeId, NodePreviewIds::kStoredLevel, Create, Release, Copy, Compare, Write,
                            Read);
}

NodePreviewValue* NodePreviewValue::Alloc() { return HeapNew<NodePreviewValue>(); }

void NodePreviewValue::Free(NodePreviewValue*& v) {
  if (!v) return;
  HeapDelete(v);
  v = nullptr;
}

void NodePreviewValue::ClearSource() {
  BaseLink::Free(link_);
  BaseBitmap::Free(image_);
  renderState_ = -1;
}

bool NodePreviewValue::BeginSource(int32_t id) {
  ClearSource();
  link_ = BaseLink::Alloc();
  if (!link_) return false;
  sourceId_ = id;
  opaque_ = nullptr;
  nodeA_ = nodeB_ = nullptr;
  bitmapSource_ = nullptr;
  return true;
}

bool NodePreviewValue::SetOpaqueSource(void* p, int32_t id) {
  if (id == sourceId_ && p == opaque_) return true;
  if (!BeginSource(id)) return false;
  opaque_ = p;
  displayKind = 1000;
  return true;
}

bool NodePreviewValue::SetNodeSourceA(GeListNode* node, int32_t id) {
  if (id == sourceId_ && node == nodeA_) return true;
  if (!BeginSource(id)) return false;
  nodeA_ = node;
  link_->SetTarget(node);
  return true;
}

bool NodePreviewValue::SetNodeSourceB(GeListNode* node, int32_t id) {
  if (id == sourceId_ && node == nodeB_) return true;
  if (!BeginSource(id)) return false;
  nodeB_ = node;
  link_->SetTarget(node);
  if (displayKind == 1000) displayKind = 1002;
  return true;
}

bool NodePreviewValue::SetBitmapSource(const BaseBitmap* bitmap, int32_t id) {
  if (id == sourceId_ && bitmap == bitmapSource_) return true;
  if (!BeginSource(id)) return false;
  bitmapSource_ = bitmap;
  displayKind = 1000;
  if (bitmap) image_ = bitmap->GetClone();
  return true;
}

void NodePreviewValue::SetRegion(double a, double b, double c, double d, bool on) {
  region_[0] = a;
  region_[1] = b;
  region_[3] = c;
  region_[2] = d;
  regionFlag = on;
}

bool NodePreviewValue::GetRegion(double* a, double* b, double* c, double* d) const {
  *a = region_[0];
  *b = region_[1];
  *c = region_[3];
  *d = region_[2];
  return regionFlag;
}

bool NodePreviewValue::CopyFrom(const NodePreviewValue& s, TransArray* trans) {
  if (&s == this) return true;
  ClearSource();
  if (s.link_) {
    link_ = s.link_->GetClone(&trans);
    if (!link_) return false;
  }
  if (s.image_) {
    image_ = s.image_->GetClone();
    if (!image_) return false;
  }
  firstIndex = s.firstIndex;
  secondIndex = s.secondIndex;
  flag = s.flag;
  matrixSet = s.matrixSet;
  matrix = s.matrix;
  sceneKind = s.sceneKind;
  scale = s.scale;
  time = s.time;
  secondFloat = s.secondFloat;
  vector = s.vector;
  regionFlag = s.regionFlag;
  displayKind = s.displayKind;
  text = s.text;
  sourceId_ = s.sourceId_;
  extra_ = nullptr;
  renderState_ = s.renderState_;
  std::memcpy(region_, s.region_, sizeof region_);
  opaque_ = s.opaque_;
  nodeA_ = s.nodeA_;
  nodeB_ = s.nodeB_;
  bitmapSource_ = s.bitmapSource_;
  return true;
}

bool NodePreviewValue::Differs(const NodePreviewValue* a, const NodePreviewValue* b) {
  if (!a || !b) return true;
  if (a->sourceId_ != b->sourceId_ || a->opaque_ != b->opaque_ || a->nodeA_ != b->nodeA_ || a->nodeB_ != b->nodeB_ ||
      a->bitmapSource_ != b->bitmapSource_ || a->displayKind != b->displayKind || a->flag != b->flag ||
      a->sceneKind != b->sceneKind || a->matrix != b->matrix || a->matrixSet != b->matrixSet || a->text != b->text)
    return true;
  if ((a->link_ == nullptr) != (b->link_ == nullptr) || a->scale != b->scale || a->time != b->time) return true;
  if (a->link_ && a->link_->GetTarget() != b->link_->GetTarget()) return true;
  if (a->secondFloat != b->secondFloat || !(a->vector == b->vector) ||
      (a->extra_ == nullptr) != (b->extra_ == nullptr) || a->renderState_ != b->renderState_)
    return true;
  for (int i = 0; i < 4; ++i)
    if (a->region_[i] != b->region_[i]) return true;
  return a->regionFlag != b->regionFlag || a->firstIndex != b->firstIndex || a->secondIndex != b->secondIndex;
}

bool NodePreviewValue::CopySettingsInto(BaseContainer* c, int32_t id) const {
  if (!c) return false;
  const GeData& v = c->GetData(id);
  if (v.GetType() != NodePreviewIds::kTypeId) return false;
  auto* d = static_cast<NodePreviewValue*>(v.GetCustomData());
  if (!d) return false;
  d->flag = flag;
  d->displayKind = displayKind;
  d->sceneKind = sceneKind;
  d->text = text;
  d->scale = scale;
  d->matrixSet = matrixSet;
  d->matrix = matrix;
  d->time = time;
  d->secondFloat = secondFloat;
  d->vector = vector;
  std::memcpy(d->region_, region_, sizeof region_);
  d->regionFlag = regionFlag;
  d->extra_ = nullptr;
  return true;
}

bool NodePreviewValue::Write(HyperFile* hf) const {
  hf->WriteBool(flag);
  hf->WriteInt32(displayKind);
  hf->WriteInt32(sceneKind);
  hf->WriteMatrix(matrix);
  hf->WriteBool(matrixSet);
  hf->WriteString(text);
  hf->WriteFloat(scale);
  hf->WriteFloat(secondFloat);
  hf->WriteVector(vector);
  hf->WriteFloat(region_[0]);
  hf->WriteFloat(region_[1]);
  hf->WriteFloat(region_[3]);
  hf->WriteFloat(region_[2]);
  hf->WriteBool(regionFlag);
  hf->WriteBool(true);
  hf->WriteInt32(firstIndex);
  hf->WriteInt32(secondIndex);
  return true;
}

bool NodePreviewValue::Read(HyperFile* hf, int32_t level) {
  if (level >= 0) {
    hf->ReadBool(&flag);
    hf->ReadInt32(&displayKind);
  }
  if (level >= 1) hf->ReadInt32(&sceneKind);
  else sceneKind = 2000;
  if (level >= 2) hf->ReadMatrix(&matrix);
  else matrix = Matrix();
  if (level >= 3) hf->ReadBool(&matrixSet);
  else matrixSet = false;
  if (level >= 4) {
    hf->ReadString(&text);
  } else {
    displayKind = 1006;
    text = String();
  }
  if (level >= 5) hf->ReadFloat(&scale);
  else scale = 1.0;
  if (level >= 6) {
    hf->ReadFloat(&secondFloat);
    hf->ReadVector(&vector);
  } else {
    secondFloat = 0;
    vector = Vector(1, 1, 1);
  }
  if (level >= 7) {
    hf->ReadFloat(&region_[0]);
    hf->ReadFloat(&region_[1]);
    hf->ReadFloat(&region_[3]);
    hf->ReadFloat(&region_[2]);
    hf->ReadBool(&regionFlag);
    bool ignored = false;
    hf->ReadBool(&ignored);
  } else {
    region_[0] = region_[1] = 0;
    region_[2] = region_[3] = 1.0;
    regionFlag = false;
  }
  if (level >= 8) hf->ReadInt32(&firstIndex);
  else firstIndex = -1;
  // The writer has always stored the second index after the first; data of
  // level 9 and above brings it back.
  if (level >= 9) hf->ReadInt32(&secondIndex);
  else secondIndex = -1;
  return true;
}

}  // namespace Tessera
