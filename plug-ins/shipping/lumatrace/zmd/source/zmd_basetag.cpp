// Tags: the generic tag, plug-in tags with node data or raw content, and the
// tag factory.
#include <cstring>

#include "tessera/BaseList2D.h"
#include "tessera/DebugStop.h"
#include "tessera/GeometryTags.h"
#include "tessera/PolygonObject.h"
#include "tessera/TagKinds.h"
#include "tessera/Takes.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"
#include "tessera/TextureTag.h"
#include "zmd_nodedata_chunk.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basetag";
// A tag stored under this type keeps its real kind number in the sub-type. GetType, Read, Write,
// CopyTo and AllocTag all rely on that pairing.
constexpr int32_t kTypePluginTag = 5691;
constexpr int32_t kTypeTagClass = 5694;

// AllocTag makes these as a bare BaseTag with sub-type -1. A number found neither in its switch
// nor in this list or the next becomes a plug-in tag, so a new built-in type must be entered in
// one of them.
bool IsPlainTagType(int32_t t) {
  switch (t) {
    case 5608: case 5612: case 5629: case 5636: case 5647: case 5675: case 5676: case 5677:
    case 5679: case 5683: case 5684: case 5690: case 5691: case 5693:
      return true;
    default:
      return false;
  }
}

// Types with data classes of their own (made by AllocTag below); the list
// also keeps them from being taken for plug-in tags.
bool IsDedicatedTagType(int32_t t) {
  switch (t) {
    case 5600: case 5604: case 5613: case 5616: case 5617: case 5637: case 5671: case 5672:
    case 5673: case 5674: case 5682: case 5701: case 5711: case 431000045:
      return true;
    default:
      return false;
  }
}

void DestroyNodeData(BaseList2D* tag) {
  if (NodeData* d = tag->GetNodeData()) {
    (void)d;
    tag->SetNodeData(nullptr);
  }
}

}  // namespace

BaseTag::BaseTag(int32_t type, int32_t subType) : BaseList2D(type) { SetSubType(subType); }

// A plug-in tag answers to its own number and also to the stored 5691; the types 5694, 110050 and
// 0 match every tag.
bool BaseTag::IsInstanceOf(int32_t type) const {
  return type == GetType() || type == kTypeTagClass || type == BaseList2D::GetType() || type == 110050 || type == 0;
}

// Resolves the pairing: a tag stored as 5691 with sub-type 1001149 reports 1001149, while a stored
// 5616 is reported as it is.
int32_t BaseTag::GetType() const {
  return BaseList2D::GetType() == kTypePluginTag ? GetSubType() : BaseList2D::GetType();
}

// The base class is offered the chunk first, and what it declines is read here only under
// kChunkNodeData. The fields must come in the order Write puts them: sub-type, an integer whose
// value is not used, name, then the body.
bool BaseTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id != kChunkNodeData) return false;
  int32_t subType = 0, dropped = 0;
  String name;
  if (!hf->ReadInt32(&subType) || !hf->ReadInt32(&dropped) || !hf->ReadString(&name)) return false;
  SetSubType(subType);
  // The name in the chunk is a fallback and does not replace one the tag already has.
  if (GetName().GetLength() == 0) SetName(name);
  DestroyNodeData(this);
  bool known = false;
  NodeData* data = AppCreateTagData(subType, known, this);
  return ReadNodeDataChunkBody(hf, this, data, known, level, level);
}

bool BaseTag::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (GetRealType() != kTypePluginTag) return true;
  NodeData* data = GetNodeData();
  // With node data the level comes from that data; without it, from the raw block, so content kept
  // raw goes out again under its own level.
  const int32_t level = data ? data->GetChunkLevel() : GetRawLevel();
  if (!hf->WriteChunkStart(kChunkNodeData, level) || !hf->WriteInt32(GetSubType()) || !hf->WriteInt32(0) ||
      !hf->WriteString(GetName()))
    return false;
  if (data)
    data->Write(hf);
  else if (!hf->WriteRawBytes(GetRawBlock(), GetRawSize(), true))
    return false;
  return hf->WriteChunkEnd();
}

bool BaseTag::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  // A tag kind's own elements are copied first; the element copy then runs
  // and gives the answer.
  auto* d = dynamic_cast<BaseTag*>(dest);
  // For a destination of another type CopyExtra is skipped. The base elements are still copied,
  // but the type test further down then makes the result false.
  if (d && d->GetType() == GetType() && !CopyExtra(d, flags, trans)) return false;
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  if (!d || d->GetType() != GetType()) return false;
  if (GetRealType() != kTypePluginTag) return true;
  if (NodeData* data = GetNodeData()) {
    if (d->GetSubType() != GetSubType()) {
      DebugStop(__LINE__, kSource);
      d->SetSubType(GetSubType());
    }
    d->SetNodeData(nullptr);
    bool known = false;
    // GetType gives the sub-type here, because only tags stored as kTypePluginTag get this far.
    NodeData* copy = AppCreateTagData(GetType(), known, d);
    if (known && copy) {
      copy->SetNode(d);
      d->SetNodeData(copy);
      // The copy is attached to its tag before Init runs, and its content is filled in only
      // afterwards, so Init cannot overwrite copied values. If Init fails, the data is detached
      // again and the copy reports failure.
      if (!copy->Init(d)) {
        d->SetNodeData(nullptr);
        return false;
      }
      data->CopyTo(copy, flags, trans);
    }
    return true;
  }
  // The raw bytes belong to one plug-in type, so the destination must carry the same type and
  // sub-type before it receives them.
  if (d->BaseList2D::GetType() != kTypePluginTag || d->GetSubType() != GetSubType()) {
    DebugStop(__LINE__, kSource);
    d->SetType(kTypePluginTag);
    d->SetSubType(GetSubType());
  }
  return CopyRawBlockTo(d);
}

GeListNode* BaseTag::GetClone(int32_t flags, TransArray* trans) {
  // For a plug-in tag GetType passes the sub-type, which AllocTag turns back into a plug-in tag of
  // the same kind. A clone whose copy fails is deleted, so the caller gets a complete tag or null.
  BaseTag* t = AllocTag(GetType());
  if (!t) return nullptr;
  if (!CopyTo(t, flags, trans)) {
    DeleteObj(t);
    return nullptr;
  }
  return t;
}

int32_t BaseTag::GetInfo() const {
  switch (GetType()) {
    case 5616: return 7;
    case 5671: return 3;
    case 5711: return 1;
    case 1016641: return 16;
    default: return 0;
  }
}

BaseTag* AllocTag(int32_t type) {
  switch (type) {
    case TextureTagIds::kType: return new TextureTag();
    case GeometryTagIds::kPoint: return new PointTag();
    case GeometryTagIds::kPolygon: return new PolygonTag();
    case GeometryTagIds::kSegment: return new SegmentTag();
    case GeometryTagIds::kTangent: return new TangentTag();
    case GeometryTagIds::kUVW: return new UVWTag();
    case GeometryTagIds::kNormal: return new NormalTag();
    case TagKindIds::kVertexMap: return new VertexMapTag();
    case TagKindIds::kVertexColor: return new VertexColorTag();
    case TagKindIds::kSelectionPolygons:
    case TagKindIds::kSelectionPoints:
    case TagKindIds::kSelectionEdges: return new SelectionTag(type);
    case TagKindIds::kDisplay: return new DisplayTag();
    case TagKindIds::kCompositing: return new CompositingTag();
    default: break;
  }
  if (IsPlainTagType(type) || IsDedicatedTagType(type)) {
    auto* tag = new BaseTag(type, -1);
    // This type starts with three container entries in place: two empty links and the integer 1.
    if (tag && type == 5676) {
      tag->GetDataContainer()->SetLink(1001, nullptr);
      tag->GetDataContainer()->SetLink(1002, nullptr);
      tag->GetDataContainer()->SetInt32(1003, 1);
    }
    return tag;
  }
  auto* tag = new BaseTag(kTypePluginTag, type);
  if (!tag) return nullptr;
  // Only these three plug-in types get node data on creation; tags of other plug-in types are
  // returned without it.
  if (type == 1001149 || type == 1017874 || type == 1019365) {
    bool known = false;
    if (NodeData* data = AppCreateTagData(type, known, tag)) {
      data->SetNode(tag);
      tag->SetNodeData(data);
      // A failed Init costs the tag its data, not its existence: the caller still receives the
      // tag.
      if (!data->Init(tag)) tag->SetNodeData(nullptr);
    }
  }
  return tag;
}

namespace {

bool KeepsOnlyItsContainer(int32_t t) {
  // The ranges have gaps on purpose of the test: 5108, for one, is not covered and goes on to the
  // later checks in AllocObjectNodeData.
  if ((t >= 5104 && t <= 5107) || (t >= 5109 && t <= 5125) || (t >= 5145 && t <= 5150) || (t >= 5159 && t <= 5190))
    return true;
  switch (t) {
    case 5128: case 5129: case 5131: case 5133: case 5134: case 5136: case 5140: case 5142: case 5143: case 5153:
    case 1001002: case 1001003: case 1001253: case 1002603: case 1007455: case 1008796: case 1008982:
    case 1010865: case 1019221: case 1025766: case 100004007:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The result has to be read together with handled: null with true means the type is known but its
// data could not be made, null with false means the type is unknown.
NodeData* AllocObjectNodeData(int32_t type, bool* handled, BaseList2D* object) {
  *handled = true;
  // This test comes first, so a listed type gets plain NodeData and AppCreateObjectData is not
  // asked about it.
  if (KeepsOnlyItsContainer(type)) return new NodeData();
  if (type == TakeIds::kFolder) return new TakeFolderData();
  if (type == TakeIds::kGroup) return OverrideGroupData::Alloc();
  // The library's own rows: null when memory is short, still handled, so
  // the caller fails the element rather than reading it as unknown.
  if (HasPointObjectData(type)) return AllocPointObjectData(type);
  bool known = false;
  NodeData* data = AppCreateObjectData(type, known, object);
  *handled = known;
  return data;
}

}  // namespace Tessera
