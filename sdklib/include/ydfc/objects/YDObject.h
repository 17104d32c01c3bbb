// The base of every object wrapper: one host object handle and the host's
// object routines as methods. A wrapper never owns the host object: making
// or dropping a wrapper creates or deletes nothing unless a method says so.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace YDFC::YDObjects {

using Math::YDPoint2D;
using Math::YDPoint3D;
using Math::YDRectangle2D;
using Math::YDTransformMatrix;

class YDClass;
class YDObjectIterator;

// Host object type codes the wrappers test.
enum ObjectTypeCode : int16_t {
  kTypeNone = 0,
  kTypeLine = 2,
  kTypeRect = 3,
  kTypeRectLike4 = 4,
  kTypePolygon = 5,
  kTypeArc = 6,
  kTypeLocus3D = 9,
  kTypeText = 10,
  kTypeGroup = 11,
  kTypeRectLike13 = 13,
  kTypeSymbol = 15,
  kTypeSymbolDef = 16,
  kTypeLocus2D = 17,
  kTypePolyline = 21,
  kTypeExtrude = 24,
  kTypePolygon3D = 25,
  kTypeLayer = 31,
  kTypeHeader = 32,
  kTypeRecordFormat = 47,
  kTypeRecord = 48,
  kTypeWall = 68,
  kTypeSolid = 84,
  kTypeParametric = 86,
  kTypeRoundWall = 89,
  kTypeClassDef = 94,
};

// A texture mapping as the host returns it, copied field by field.
struct TextureMappingRecord {
  TransformMatrix matrix;
  int32_t values[2] = {0, 0};
  uint8_t bytes[16] = {};
  int64_t extra[3] = {0, 0, 0};
  uint8_t tail[6] = {};
};

class YDObject {
 public:
  YDObject() = default;
  YDObject(KDObjectHandle h) : fHandle(h) {}
  // Copies the handle only; the attribute accessor starts unbound.
  YDObject(const YDObject& other) : fHandle(other.fHandle) {}
  YDObject& operator=(const YDObject& other) {
    fHandle = other.fHandle;
    return *this;
  }
  virtual ~YDObject() = default;

  KDObjectHandle GetHandle() const { return fHandle; }
  operator KDObjectHandle() const { return fHandle; }

  virtual TXString GetObjectName();
  virtual int32_t SetObjectName(const TXString& name);
  virtual YDRectangle2D GetObjectBounds();
  virtual void MoveObject(double dx, double dy);
  virtual void MoveObject(const YDPoint2D& offset);
  virtual void MoveObject3D(double dx, double dy, double dz);
  virtual void MoveObject3D(const YDPoint3D& offset);
  virtual void RotateObject(const YDPoint2D& center, double angleDegrees);
  virtual void ScaleObject(const YDPoint2D& center, double sx, double sy);
  virtual void ScaleObject(const YDPoint2D& center, const YDPoint2D& factors);
  virtual bool ScaleObject3D(const YDPoint3D& center, double sx, double sy, double sz);
  virtual bool ScaleObject3D(const YDPoint3D& center, const YDPoint3D& factors);
  virtual void GetEntityMatrix(YDTransformMatrix& out);
  virtual void SetEntityMatrix(const YDTransformMatrix& m);
  virtual YDTransformMatrix GetObjectMatrix();
  virtual void SetObjectMatrix(const YDTransformMatrix& m);
  // The entity matrix followed by m, through the (virtual) getter and setter.
  virtual void ApplyEntityMatrix(const YDTransformMatrix& m);
  virtual void TransformObject(const YDTransformMatrix& m, bool transform3D = true, bool transform2D = true);

  // Binds the member accessor to the current handle.
  YDObjectAttr& GetObjectAttr();
  // For a wrapper that may not change: one module-wide accessor, valid until
  // the next call from anywhere in the module.
  YDObjectAttr& GetObjectAttrShared() const;

  void DeleteObject(bool withUndo);
  static void DeleteObject(KDObjectHandle h, bool withUndo);
  void ResetObject();
  static void ResetObject(KDObjectHandle h);
  int16_t GetType() const;

  // Lists.
  // The members of a container in order, from its first member.
  YDObjectIterator GetMemberIterator() const;
  KDObjectHandle GetNextObject() const;
  KDObjectHandle GetPrevObject() const;
  KDObjectHandle GetParentObject() const;
  // The first layer above the object, climbing through auxiliary owners.
  KDObjectHandle GetParentLayer() const;
  void AddToContainer(KDObjectHandle container);
  // The other way round: obj put into this object, a container (group,
  // layer, symbol definition, parametric object), as its last member.
  void AddObject(KDObjectHandle obj);
  void InsertAfter(KDObjectHandle reference);
  void InsertBefore(KDObjectHandle reference);
  // This object or the first after it of the type.
  KDObjectHandle FindFirstObjectOfType(int16_t type) const;
  void AttachAuxObject(KDObjectHandle aux);
  void DetachAuxObject(KDObjectHandle aux);
  KDObjectHandle GetFirstAuxObject() const;
  YDObjectIterator GetAuxIterator() const;
  KDObjectHandle GetAuxOwner() const;
  KDObjectHandle FindAuxObjectOfType(int16_t type, KDObjectHandle after = nullptr) const;
  // The first attached record whose format name equals the name, case ignored.
  KDObjectHandle FindRecordByFormat(const TXString& formatName, KDObjectHandle after = nullptr) const;

  // Flags, class and identity.
  bool IsVisible() const;
  void SetVisible(bool visible);
  bool IsLocked() const;
  void SetLocked(bool locked);
  bool IsSelected() const;
  void SetSelected(bool selected);
  static bool IsSelected(KDObjectHandle h);
  YDClass GetObjectClass() const;
  void SetObjectClass(const YDClass& objectClass);
  // The class the host's class service names for the code; without the
  // service the object's own class again, its attributes following it. The
  // text is not read. Defined by the furniture module, the one that asks:
  // its fallback is the furniture's own attribute refresh.
  void AssignClassForCode(int32_t code, TXString text);
  int32_t GetInternalIndex() const;
  // 0 for a null handle without asking the host.
  static int32_t GetInternalIndex(KDObjectHandle h);
  static KDObjectHandle GetObjectByIndex(int32_t index);
  static KDObjectHandle GetNamedObject(const TXString& name);
  // The handle of the object of that name; null when none.
  static KDObjectHandle GetDefinitionHandle(const TXString& name);
  // Appends "-1", "-2", ... to the given name until no object bears it.
  static void MakeUniqueObjectName(TXString& name);
  void GetScaleContainer(KDObjectHandle* container, int16_t* kind, double* scale) const;

  // Texture parts, passed through to the host.
  int32_t SetTextureRef(int32_t textureIndex, int16_t part);
  int32_t SetTextureRef(KDObjectHandle texture, int16_t part);
  int32_t GetTexturePart(int32_t part) const;
  TextureMappingRecord GetTextureMapping(int32_t part) const;
  TextureMappingRecord GetTextureMapping(int32_t part, int32_t layer) const;
  int64_t SetTextureMapping(int32_t part, int64_t value);
  int64_t SetTextureMapping(int32_t part, int32_t layer, int64_t value);
  int32_t QueryTexturePart(int32_t part) const;
  static void Routine268();
  static void Routine29();

  // The type-aware transform of a bare handle; self goes along to recursive
  // calls and is not otherwise used.
  static void TransformObjectByType(YDObject* self, KDObjectHandle h, const YDTransformMatrix& m, bool transform3D,
                                    bool transform2D);

 protected:
  KDObjectHandle fHandle = nullptr;
  YDObjectAttr fAttr;
};

}  // namespace YDFC::YDObjects
