// The stored form of objects: the plug-in chunk with node data or kept raw
// bytes, the child and tag lists, the transform chunk in the three layouts
// files have used, and the geometry checksum.
#include <algorithm>

#include "tessera/BaseObject.h"
#include "tessera/PolygonObject.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/ObjectKinds.h"
#include "tessera/Memory.h"
#include "tessera/PluginNode.h"
#include "tessera/Tools.h"
#include "zmd_nodedata_chunk.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_baseobject_chunks";
constexpr int32_t kChunkChildren = 110100;
constexpr int32_t kChunkTags = 110108;
constexpr int32_t kChunkTransform = 110052;
// Write stamps each transform chunk with this level, and ReadTransformChunk uses it to choose the
// optional fields. The rotation order is taken over from level 9 on, so a lower number here would
// make the reader drop that value.
constexpr int32_t kTransformLevel = 10;
constexpr int32_t kChunkLight = 5102;
constexpr int32_t kTypeSpline = 5101;
// Lights use one number twice: as the object type here and as the id of a chunk of their own
// above.
constexpr int32_t kTypeLight = 5102;
constexpr int32_t kDataPointObject = 1001091;
constexpr int32_t kTypeWritesDataInside = 1019362;
constexpr int32_t kChecksumId = 1020800;
constexpr double kLimit = 1e50;

void ClampInPlace(Vector* v) {
  v->x = std::clamp(v->x, -kLimit, kLimit);
  v->y = std::clamp(v->y, -kLimit, kLimit);
  v->z = std::clamp(v->z, -kLimit, kLimit);
}

// Readers that leave the field as it was when the value cannot be read.
void ReadKeep(HyperFile* hf, Vector* v) {
  Vector t;
  if (hf->ReadVector(&t)) *v = t;
}
void ReadKeep(HyperFile* hf, Matrix* m) {
  Matrix t;
  if (hf->ReadMatrix(&t)) *m = t;
}
void ReadKeep(HyperFile* hf, int32_t* v) {
  int32_t t = 0;
  if (hf->ReadInt32(&t)) *v = t;
}
void ReadKeep(HyperFile* hf, uint32_t* v) {
  uint32_t t = 0;
  if (hf->ReadUInt32(&t)) *v = t;
}
void ReadKeep(HyperFile* hf, uint8_t* v) {
  bool t = false;
  if (hf->ReadBool(&t)) *v = t ? 1 : 0;
}

// Old files kept mirrored axes as negative diagonal elements of a matrix.
void ApplyMirrorSigns(const Matrix& m, Vector* scale) {
  // A value near -1 marks a mirrored axis, and the -0.9 limit tolerates small rounding errors:
  // with v1.x = -1 a scale of (2, 1, 1) becomes (-2, 1, 1).
  if (m.v1.x < -0.9) scale->x = -scale->x;
  if (m.v2.y < -0.9) scale->y = -scale->y;
  if (m.v3.z < -0.9) scale->z = -scale->z;
}

}  // namespace

RootList2D* AppAllocRootObject() {
  // Whatever the hook returns is passed on, null included, so callers check the result before they
  // use it.
  if (RootList2D* (*hook)() = GetAppHooks().allocRootObject) return hook();
  return new RootObject();
}

bool RootObject::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  // A nested list chunk holds further members of this same list; the node
  // chunk of the list head carries no member.
  if (id == ObjectKindIds::kObjectListChunk) {
    ReadChunks(hf, true);
    return true;
  }
  if (id == 110069) {
    hf->SkipChunk();
    return true;
  }
  // The chunk id doubles as the type of the member to allocate, so an id not taken above is tried
  // as a new object.
  return ReadMember(hf, AllocMember(id), true);
}

BaseList2D* RootObject::AllocMember(int32_t type) {
  // A member stored under the polygon objects' real type is made one of the
  // class, so that the polygon object it becomes is one in the language too.
  if (type == PointObjectIds::kPolygonData) return new PolygonObject();
  return AllocListElementByType(type);
}

bool RootObject::Write(HyperFile* hf) { return WriteMembers(hf, false); }

int32_t BaseObject::ComputeGeometryChecksum() {
  // The running value starts with all bits set and is inverted at the end, so an object that is
  // not a polygon object yields 0.
  uint32_t running = ~uint32_t(0);
  if (GetType() == ObjectIds::kTypePolygonObject) running = UpdateGeometryChecksum(running);
  return static_cast<int32_t>(~running);
}

bool BaseObject::IsGeometryDirty() {
  // The container value is the checksum Write last put there, so the result turns true once the
  // geometry no longer matches it. Each call computes the checksum anew.
  return GetDataContainer()->GetInt32(kChecksumId) != ComputeGeometryChecksum();
}

bool BaseObject::Write(HyperFile* hf) {
  if (!BaseList4D::Write(hf)) return false;
  // Kept for the next save: the container has been written already.
  GetDataContainer()->SetInt32(kChecksumId, ComputeGeometryChecksum());
  NodeData* data = GetNodeData();
  // Data of this kind is read back from chunks of its own, so it goes out after the transform
  // chunk instead of inside the plug-in chunk. On loading, the plug-in chunk has by then created
  // the node data that Read offers those later chunks to.
  const bool dataAfterTransform =
      data && data->GetObjectType() == kDataPointObject && GetType() != kTypeWritesDataInside;
  if (GetRealType() != kTypeSpline) {
    // An object without node data writes its raw bytes back under the raw level kept with them,
    // since the level tells a reader how to parse the bytes.
    const int32_t level = data ? data->GetChunkLevel() : GetRawLevel();
    // ReadPluginChunk expects this header in the same order: the type, a number it discards, and
    // the name.
    if (!hf->WriteChunkStart(kChunkNodeData, level) || !hf->WriteInt32(GetType()) || !hf->WriteInt32(0) ||
        !hf->WriteString(GetName()))
      return false;
    if (!data) {
      if (!hf->WriteRawBytes(GetRawBlock(), GetRawSize(), true)) return false;
    } else if (!dataAfterTransform) {
      if (!data->Write(hf)) return false;
    }
    if (!hf->WriteChunkEnd()) return false;
  }
  if (RootList2D* children = GetChildList(); children && !children->IsEmpty()) {
    if (!children->Write(hf)) return false;
  }
  if (!tags_.IsEmpty()) {
    if (!hf->WriteChunkStart(kChunkTags, 0) || !tags_.Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  // The order of these writes is the file format and must mirror the last branch of
  // ReadTransformChunk. The two false values stand where that branch looks for the deform cache
  // and the cache; ReadCacheList takes each as "not present", so neither cache is stored.
  bool ok = hf->WriteChunkStart(kChunkTransform, kTransformLevel) && hf->WriteVector(relativePosition_) &&
            hf->WriteVector(relativeScale_) && hf->WriteVector(relativeRotation_) && hf->WriteInt32(editorMode_) &&
            hf->WriteInt32(renderMode_) && hf->WriteInt32(disabled_) && hf->WriteBool(colorFlag_ != 0) &&
            hf->WriteVector(color_) && hf->WriteInt32(colorMode_) && hf->WriteVector(altColor_) &&
            hf->WriteInt32(altColorMode_) && hf->WriteMatrix(storedMatrix_) && hf->WriteBool(false) &&
            hf->WriteBool(false) && hf->WriteUInt32(transformFlags_);
  // The reader expects these six vectors exactly when a kAnyFrozen bit is set in the flags just
  // written, so HasFrozen() has to agree with those flags or everything after them is read out of
  // step.
  if (ok && HasFrozen()) {
    ok = hf->WriteVector(frozenPosition_) && hf->WriteVector(frozenScale_) && hf->WriteVector(frozenRotation_) &&
         hf->WriteVector(absolutePosition_) && hf->WriteVector(absoluteScale_) && hf->WriteVector(absoluteRotation_);
  }
  if (!ok || !hf->WriteInt32(rotationOrder_) || !hf->WriteChunkEnd()) return false;
  if (dataAfterTransform && !data->Write(hf)) return false;
  return true;
}

bool BaseObject::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList4D::Read(hf, id, level)) return true;
  NodeData* data = GetNodeData();
  switch (id) {
    case kChunkTransform:
      return ReadTransformChunk(hf, level);
    case kChunkNodeData:
      return ReadPluginChunk(hf, level);
    case kChunkChildren: {
      if (!GetChildList()) {
        RootList2D* children = AppAllocRootObject();
        if (!children) {
          hf->SetError(kFileErrMemory);
          return false;
        }
        SetChildList(children);
      }
      // The owner is set before the members load, and also on a list that existed already.
      GetChildList()->SetOwner(this);
      // Errors of the members stay on the stream for the caller to see.
      GetChildList()->Read(hf, id, level);
      return true;
    }
    case kChunkTags:
      tags_.ReadChunks(hf, true);
      for (GeListNode* t = tags_.GetFirst(); t; t = t->GetNext()) static_cast<BaseTag*>(t)->SetOwningObject(this);
      return true;
    case kChunkLight:
      // On a light, SkipChunk moves past whatever the data left unread. On another type the chunk
      // is reported and goes on to the checks below the switch.
      if (GetType() == kTypeLight) {
        if (data) data->ReadData(hf, id, level);
        hf->SkipChunk();
        return true;
      }
      DebugStop(__LINE__, kSource);
      break;
    default:
      break;
  }
  if (data && data->GetObjectType() == kDataPointObject) {
    // Chunks written after the transform arrive here. A polygon object offers them to its node
    // data, which may refuse; the type that keeps its data inside the plug-in chunk skips them.
    if (GetType() == ObjectIds::kTypePolygonObject && data->ReadData(hf, id, level)) return true;
    if (GetType() == kTypeWritesDataInside) {
      hf->SkipChunk();
      return true;
    }
  }
  return false;
}

bool BaseObject::ReadPluginChunk(HyperFile* hf, int32_t level) {
  int32_t type = 0, dropped = 0;
  String name;
  // The whole header is read before the object is touched, so a short chunk leaves type, name and
  // data as they were.
  if (!hf->ReadInt32(&type) || !hf->ReadInt32(&dropped) || !hf->ReadString(&name)) return false;
  SetType(type);
  // A name the object already has wins over the one in the header.
  if (GetName().GetLength() == 0) SetName(name);
  // Old node data and old raw bytes both go before new data is made, so an object read twice keeps
  // no content of its former type.
  SetNodeData(nullptr);
  FreeRawBlock();
  bool known = false;
  NodeData* data = AllocObjectNodeData(type, &known, this);
  // The level passed on for a light is at least 5: a chunk of level 3 gives 5, while its real
  // level goes along beside it. Other types pass their level unchanged.
  const int32_t passLevel = (type == kTypeLight && level < 5) ? 5 : level;
  return ReadNodeDataChunkBody(hf, this, data, known || data, level, passLevel);
}

bool BaseObject::ReadCacheList(HyperFile* hf, RootObject** list) {
  bool present = false;
  // A flag that is false or cannot be read counts as "no cache" and as success, and nothing is
  // allocated.
  if (!hf->ReadBool(&present) || !present) return true;
  if (!*list) {
    *list = dynamic_cast<RootObject*>(AppAllocRootObject());
    if (!*list) {
      hf->SetError(kFileErrMemory);
      return false;
    }
  }
  (*list)->SetOwner(this);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  // The nested chunk is opened by hand because the list's Read wants the id and level of a chunk
  // already started. A chunk the list refuses is skipped so that the fields after it can still be
  // read.
  if (!hf->ReadChunkStart(&tag) || tag != kTagChunkStart || !hf->ReadChunkIds(&id, &level)) return false;
  if (!(*list)->Read(hf, id, level)) return hf->SkipChunk();
  return true;
}

// The file version selects one of three field orders, and the chunk level decides how far each
// reaches. Rotation matrices are rebuilt from the angles on the way. The result is true even after
// failed reads, because ReadKeep leaves such fields at their previous values.
bool BaseObject::ReadTransformChunk(HyperFile* hf, int32_t level) {
  Matrix ignored, mirror;
  // Without frozen values the absolute transform equals the relative one.
  auto relToAbs = [this] {
    absolutePosition_ = relativePosition_;
    absoluteRotation_ = relativeRotation_;
    absoluteScale_ = relativeScale_;
  };
  auto readFrozen = [&](int32_t order) {
    // transformFlags_ must have been read before this, because the file holds the six vectors only
    // if a frozen bit is set. The frozen matrix and its inverse are replaced together in both
    // branches.
    if (transformFlags_ & TransformFlags::kAnyFrozen) {
      ReadKeep(hf, &frozenPosition_);
      ReadKeep(hf, &frozenScale_);
      ReadKeep(hf, &frozenRotation_);
      ReadKeep(hf, &absolutePosition_);
      ReadKeep(hf, &absoluteScale_);
      ReadKeep(hf, &absoluteRotation_);
      frozenMatrix_ = AnglesToMatrix(frozenRotation_, order);
      frozenMatrixInv_ = MatrixInverse(frozenMatrix_);
    } else {
      frozenMatrix_ = frozenMatrixInv_ = Matrix();
      relToAbs();
    }
  };
  // Both older layouts begin with the relative values and two matrices, the
  // second of which marks mirrored axes.
  auto readOldHead = [&] {
    ReadKeep(hf, &relativePosition_);
    ReadKeep(hf, &relativeScale_);
    ReadKeep(hf, &relativeRotation_);
    ReadKeep(hf, &ignored);
    ReadKeep(hf, &mirror);
    ApplyMirrorSigns(mirror, &relativeScale_);
  };
  // The deform cache comes first in the file; if it fails, the && leaves the second list unread.
  auto readCaches = [&] { return ReadCacheList(hf, &deformCache_) && ReadCacheList(hf, &cache_); };

  if (hf->IsVersionBefore7500()) {
    hf->ReadContainer(GetDataContainer(), false);
    readOldHead();
    String name;
    if (hf->ReadString(&name)) SetName(name);
    if (level >= 1) {
      ReadKeep(hf, &editorMode_);
      ReadKeep(hf, &renderMode_);
      ReadKeep(hf, &disabled_);
    }
    relToAbs();
    rotMatrix_ = AnglesToMatrix(relativeRotation_, 6);
  } else if (hf->IsVersionBefore11600()) {
    readOldHead();
    ReadKeep(hf, &editorMode_);
    ReadKeep(hf, &renderMode_);
    ReadKeep(hf, &disabled_);
    if (level >= 1) {
      uint8_t unused = 0;
      ReadKeep(hf, &colorFlag_);
      // The value is discarded, but it has to be read to bring the stream to the colour behind it.
      ReadKeep(hf, &unused);
      ReadKeep(hf, &color_);
    }
    // Higher levels append fields, and these tests follow file order: a level 2 chunk ends after
    // colorMode_, so altColor_ keeps its value.
    if (level >= 2) ReadKeep(hf, &colorMode_);
    if (level >= 3) {
      ReadKeep(hf, &altColor_);
      ReadKeep(hf, &altColorMode_);
    }
    if (level >= 4) ReadKeep(hf, &storedMatrix_);
    if (level >= 5) readCaches();
    rotMatrix_ = AnglesToMatrix(relativeRotation_, 6);
    if (level < 6) {
      relToAbs();
    } else {
      ReadKeep(hf, &transformFlags_);
      readFrozen(6);
    }
  } else {
    ReadKeep(hf, &relativePosition_);
    ReadKeep(hf, &relativeScale_);
    ReadKeep(hf, &relativeRotation_);
    ReadKeep(hf, &editorMode_);
    ReadKeep(hf, &renderMode_);
    ReadKeep(hf, &disabled_);
    ReadKeep(hf, &colorFlag_);
    ReadKeep(hf, &color_);
    ReadKeep(hf, &colorMode_);
    ReadKeep(hf, &altColor_);
    ReadKeep(hf, &altColorMode_);
    ReadKeep(hf, &storedMatrix_);
    readCaches();
    ReadKeep(hf, &transformFlags_);
    readFrozen(6);
    if (level < 8) {
      rotMatrix_ = AnglesToMatrix(relativeRotation_, 6);
    } else {
      // Starting from the present order means that an unreadable value changes nothing.
      int32_t order = rotationOrder_;
      ReadKeep(hf, &order);
      // Level 8 stored the order before it was used.
      if (level >= 9) rotationOrder_ = order;
      rotMatrix_ = AnglesToMatrix(relativeRotation_, rotationOrder_);
      // The order is stored behind the frozen values, so readFrozen had to build these matrices
      // with 6. They are made again with the final order.
      if (HasFrozen()) {
        frozenMatrix_ = AnglesToMatrix(frozenRotation_, rotationOrder_);
        frozenMatrixInv_ = MatrixInverse(frozenMatrix_);
      }
    }
  }
  localMatrixDirty_ = 1;
  for (Vector* v : {&relativePosition_, &relativeRotation_, &relativeScale_, &frozenPosition_, &frozenRotation_,
                    &frozenScale_, &absolutePosition_, &absoluteRotation_, &absoluteScale_})
    ClampInPlace(v);
  // Moves past anything left in the chunk, such as fields added by a higher level.
  hf->SkipChunk();
  return true;
}

}  // namespace Tessera
