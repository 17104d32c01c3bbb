// Object links and the object-update support protocol.
//
// IObjectLinkSupport (host service IID_IObjectLinkSupport) keeps directed,
// numbered-kind links between document objects; ISDK::GetObjectLinkCount and
// ISDK::GetObjectLink read them.
//
// An object-update support (an extension of kind
// IID_ExtensionKindObjectUpdate) is created by the host once its module is
// registered and initialised with a set-up context: it names the
// object types whose changes it wants to hear of and the document
// notifications it subscribes to. After a call into the modules changed such
// objects, and before the host draws again, the host sends each change
// (OnObjectChange), each change of an object linked to one of them
// (OnObjectNotice, with the linked object as the context's object) and each
// subscribed notification (OnNotification).
//
// The host objects handed to the support are not counted; their operations
// sit in fixed slots, and the slots without a use here keep their places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

class YD_EXPORT_TYPE IObjectLinkSupport : public IYDUnknown {
 public:
  // Adds the link from -> to of that kind (once); false for a bad handle.
  virtual bool AddLink(KDObjectHandle from, int16_t kind, KDObjectHandle to) = 0;
  // Removes it; false when there is none.
  virtual bool RemoveLink(KDObjectHandle from, int16_t kind, KDObjectHandle to) = 0;
};

// The kinds of change the host sends.
enum : int32_t {
  kObjChangeMoved = 1,        // data: the move as a transformation (const ObjUpdateTransform*)
  kObjChangeTransformed = 2,  // data: the transformation applied (const ObjUpdateTransform*)
  kObjChangeScaled = 5,       // data: the ratio of the drawing scales (const ObjUpdateScale*)
  kObjChangeReshaped = 6,     // data: the detail; its first byte is 1 for a rebuild from the object's
                              // contents, 2 for a regeneration (const int32_t*: read as a byte)
  kObjChangeRestored = 12,    // a notice: undo or redo restored the object; data: none
  kObjChangeDuplicated = 13,  // told before kObjChangeCreated of a copy; data: a 32-bit value
                              // (const int32_t*), 1 when the object is the duplicate of another
  kObjChangeCreated = 14,     // the object was made as a copy of another; data: the original (const KDObjectHandle*)
  kObjChangeDeleting = 15,    // told at once, before the object is deleted (it is still there); data: none
  kObjChangeDefinitionRead = 17,  // the object's stored definition changed and is to be read again; data: none
  kObjChangeGenerated = 21,   // the object was made from others; data: their internal indices (const ObjUpdateSources*)
};

// What a move or a transformation carries: two bytes, then the twelve
// doubles of the transformation applied (a move is the identity with the
// move vector as its offset), unaligned: the offset starts at byte 74. The
// doubles are copied in and out, never read in place.
struct ObjUpdateTransform {
  static constexpr size_t kMatrixAt = 2;
  static constexpr size_t kOffsetAt = kMatrixAt + 9 * sizeof(double);
  uint8_t bytes[kMatrixAt + sizeof(TransformMatrix)] = {};

  ObjUpdateTransform() { SetMatrix(TransformMatrix{}); }
  explicit ObjUpdateTransform(const TransformMatrix& applied) { SetMatrix(applied); }
  static ObjUpdateTransform Move(const WorldPt3& by) {
    TransformMatrix m;
    m.mat[3][0] = by.x, m.mat[3][1] = by.y, m.mat[3][2] = by.z;
    return ObjUpdateTransform(m);
  }
  void SetMatrix(const TransformMatrix& m) { std::memcpy(bytes + kMatrixAt, &m, sizeof m); }
  TransformMatrix Matrix() const {
    TransformMatrix m;
    std::memcpy(&m, bytes + kMatrixAt, sizeof m);
    return m;
  }
  WorldPt3 Offset() const {
    double v[3];
    std::memcpy(v, bytes + kOffsetAt, sizeof v);
    return WorldPt3{v[0], v[1], v[2]};
  }
};
static_assert(ObjUpdateTransform::kOffsetAt == 74 && sizeof(ObjUpdateTransform) == 98,
              "move and transformation details layout");

// The objects another was made from (joined, split off or converted), by
// internal index.
struct ObjUpdateSources {
  uint8_t reserved[16] = {};
  int64_t count = 0;
  uint8_t reserved2[8] = {};
  const int32_t* indices = nullptr;
};
static_assert(offsetof(ObjUpdateSources, count) == 16 && offsetof(ObjUpdateSources, indices) == 32,
              "generation details layout");

// A change of the drawing scale of the object's layer: sizes meant for the
// page grow by a / b. flag: set when the object keeps its world sizes.
struct ObjUpdateScale {
  double a = 1;
  double b = 1;
  uint8_t flag = 0;
};

// What the host hands OnClipAction: the objects a paste made, in order.
struct ObjUpdateClipAction {
  int32_t action = 0;  // 1: pasted
  int32_t count = 0;
  const KDObjectHandle* objects = nullptr;
};

// A change of a watched object: its kind (the object change types above)
// and the kind's details, if any. The leading bytes and the gap before the
// pointer are the host's and carry nothing for the support.
struct ObjUpdateChange {
  ObjUpdateChange() = default;
  ObjUpdateChange(int32_t changeKind, const void* details) : kind(changeKind), data(details) {}
  uint8_t reserved[24] = {};
  int32_t kind = 0;
  uint8_t reserved2[4] = {};
  const void* data = nullptr;
};
static_assert(offsetof(ObjUpdateChange, kind) == 24 && offsetof(ObjUpdateChange, data) == 32,
              "change record layout");

// The set-up context handed to Init: what the support watches.
class IObjUpdateSupportInit {
 public:
  virtual int32_t Slot0() = 0;
  // The support is registered for the objects of this plug-in object type;
  // answers the type's kind number (0 for an unknown type).
  virtual int16_t WatchParametric(const TXString& universalName) = 0;
  // The host's 2D reshape of objects of this name goes to the reshape
  // provider of that class (registered with RegisterProvider).
  virtual void BindReshapeProvider(const TXString& objectName, const YDIID& providerClass) = 0;
  // The changes of objects of this type go to the support; answers the same
  // kind number as WatchParametric.
  virtual int16_t WatchParametricChanges(const TXString& universalName) = 0;
  virtual int32_t Slot4() = 0;
  virtual int32_t Slot5() = 0;
  virtual int32_t Slot6() = 0;
  // A four-character document notification ('DOCC', 'AFTE', ...); 0 when
  // the support is subscribed.
  virtual int32_t WatchNotification(uint32_t code) = 0;
  virtual int32_t Slot8() = 0;
  virtual int32_t Slot9() = 0;
  virtual int32_t Slot10() = 0;
  virtual int32_t Slot11() = 0;
  virtual int32_t Slot12() = 0;
  virtual int32_t Slot13() = 0;
  virtual int32_t Slot14() = 0;
  virtual int32_t Slot15() = 0;
  virtual int32_t Slot16() = 0;
  virtual int32_t Slot17() = 0;
  virtual int32_t Slot18() = 0;
  virtual int32_t Slot19() = 0;
  virtual int32_t Slot20() = 0;
  virtual int32_t Slot21() = 0;
  virtual int32_t Slot22() = 0;
  // Ends the registration: 0 when it holds.
  virtual int32_t EndRegistration() = 0;
  virtual int32_t Slot24() { return 0; }
  virtual int32_t Slot25() { return 0; }
  virtual int32_t Slot26() { return 0; }
  virtual int32_t Slot27() { return 0; }
  // A four-character tag of data the support's objects keep attached
  // ('GRef', ...): the host keeps that data with its owner when it resets
  // or copies it; after an undo, which may take that data back, it calls
  // the support's slot 12. 0 when the tag is taken.
  virtual int32_t RegisterDataTag(uint32_t tag) { return 0; }

 protected:
  ~IObjUpdateSupportInit() = default;
};

// The event context of the other operations: the changed object and its
// kind number for a change, the code and data of a document notification.
class IObjUpdateSupportContext {
 public:
  virtual int32_t Slot0() = 0;
  virtual int32_t Slot1() = 0;
  virtual int32_t Slot2() = 0;
  virtual int32_t Slot3() = 0;
  virtual int32_t Slot4() = 0;
  virtual int32_t Slot5() = 0;
  virtual int32_t Slot6() = 0;
  virtual int32_t Slot7() = 0;
  virtual int32_t Slot8() = 0;
  virtual int32_t Slot9() = 0;
  virtual int32_t Slot10() = 0;
  virtual KDObjectHandle GetObject() = 0;
  virtual int16_t GetObjectType() = 0;
  virtual int32_t Slot13() = 0;
  virtual int32_t Slot14() = 0;
  virtual int32_t Slot15() = 0;
  virtual int32_t Slot16() = 0;
  // The notification's four-character code and its data word.
  virtual void GetNotification(uint32_t& code, intptr_t& data) = 0;

 protected:
  ~IObjUpdateSupportContext() = default;
};

class YD_EXPORT_TYPE IObjUpdateSupport : public IYDUnknown {
 public:
  virtual int32_t Init(IObjUpdateSupportInit* context) = 0;
  // A support that has nothing to do for a change, a notice or a
  // notification leaves these as they are.
  virtual void OnObjectChange(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {}
  // The notice; a support may take it under either name: by default it
  // goes on to OnObjectEvent.
  virtual void OnObjectNotice(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
    OnObjectEvent(context, change);
  }
  virtual int32_t Slot6() { return 0; }
  virtual void OnNotification(IObjUpdateSupportContext* notification) {}
  // data: an ObjUpdateClipAction.
  virtual int32_t OnClipAction(void* data) { return 0; }
  virtual bool Slot9() { return false; }
  // The user starts a tool from a style (a symbol definition): a support that
  // knows the style makes it the tool's and names the tool to start.
  virtual bool PrepareToolForStyle(void* resource, TXString& toolName) { return false; }
  // The host asks for a parameter's value of one of the support's objects in
  // the units the document shows: true when value now holds it.
  virtual bool ConvertParamValue(double& value, KDObjectHandle object, const TXString& name) { return false; }
  virtual void Slot12() {}
  // The notice under its other name (see OnObjectNotice); not a slot of the
  // host's own.
  virtual void OnObjectEvent(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {}
};

}  // namespace Yardlow::Extension
