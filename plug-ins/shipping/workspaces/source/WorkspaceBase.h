// The templates every workspace object is built on: reference counting with
// the creation call-back, the bound element and status, and the operation
// frame; and the element helpers the objects share.
#pragma once

#include <cstdint>
#include <utility>

#include "HostFiling.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "workspaces/IWorkspaceFile.h"

using namespace Yardlow::Workspaces;
using Yardlow::Filing::IXMLFileNode;
using Yardlow::Filing::kXMLChildMissing;
using Yardlow::Filing::kXMLLastErrorFailed;
using Yardlow::Filing::kXMLLastErrorMissing;
using NodePtr = YCOMPtr<IXMLFileNode>;

// Status codes of the workspace objects.
enum : int32_t {
  kStatusOK = 0,
  kStatusFailed = 1,
  kStatusNullArgument = 2,
  kStatusNotOpen = 3,
  kStatusOtherOpen = 4,
  kStatusExists = 5,
  kStatusNotLocatable = 6,
  kStatusReadOnly = 8,
  kStatusMissing = 10,
};
// Results beyond 0 and 1.
enum : WSResult {
  kResultUnreferenced = 4,
  kResultWalkError = 13,
  kResultBadArgument = 15,
};

// Makes a call-back current for its life; puts the previous one back on every
// way out.
class CallBackScope {
 public:
  explicit CallBackScope(CallBackBlock* block) : fSaved(gHostCallBack) { gHostCallBack = block; }
  ~CallBackScope() { gHostCallBack = fSaved; }
  CallBackScope(const CallBackScope&) = delete;
  CallBackScope& operator=(const CallBackScope&) = delete;

 private:
  CallBackBlock* fSaved;
};

template <class I>
class CReferenceVerifier : public I {
 public:
  explicit CReferenceVerifier(CallBackBlock* callBack) : fCallBack(callBack) {}
  // Plain counts: the objects live on the host's main thread.
  uint32_t AddRef() override { return uint32_t(++fRefCount); }
  // Never destroys: the module entry does, on the host's request.
  uint32_t Release() override {
    if (fRefCount > 0) --fRefCount;
    return uint32_t(fRefCount);
  }
  int32_t RefCount() const { return fRefCount; }
  CallBackBlock* CallBack() const { return fCallBack; }

 protected:
  int32_t fRefCount = 0;
  CallBackBlock* fCallBack;
};

template <class I>
class CWorkspaceBase : public CReferenceVerifier<I> {
 public:
  explicit CWorkspaceBase(CallBackBlock* callBack) : CReferenceVerifier<I>(callBack) {}
  ~CWorkspaceBase() override {
    if (IXMLFileNode* node = std::exchange(fNode, nullptr)) node->Release();
  }
  WSResult GetLastError(int32_t& status) override {
    if (this->fRefCount <= 0) return kResultUnreferenced;
    status = fStatus;
    return 0;
  }
  // Binds the element; no frame, the status is left alone.
  virtual void SetNode(IXMLFileNode* node) {
    if (node) node->AddRef();
    IXMLFileNode* old = std::exchange(fNode, node);
    if (old) old->Release();
  }
  IXMLFileNode* Node() const { return fNode; }
  int32_t Status() const { return fStatus; }

 protected:
  // The operation frame: the object's call-back is current for the length
  // of the work; an unreferenced object answers 4. An exception of the work
  // ends it with 1 (the call-back is back in place by then): these
  // operations are called by the host and by other modules through their
  // interface tables, and an exception unwinding into a caller that has no
  // handler for it would end the host.
  template <class Work>
  WSResult Frame(Work&& work) {
    try {
      CallBackScope scope(this->fCallBack);
      if (this->fRefCount <= 0) return kResultUnreferenced;
      return work();
    } catch (...) {
      return kStatusFailed;
    }
  }
  // The frame of the common item operations: status 1 first, 1 without an
  // element, status 0 when the work answered 0.
  template <class Work>
  WSResult ItemFrame(Work&& work) {
    return Frame([&]() -> WSResult {
      fStatus = kStatusFailed;
      if (!fNode) return kStatusFailed;
      WSResult r = work();
      if (r == 0) fStatus = kStatusOK;
      return r;
    });
  }

  IXMLFileNode* fNode = nullptr;
  int32_t fStatus = 0;
};

// Element helpers shared by every object.
namespace WS {
// Find the named child; when missing (last error 6) create it.
WSResult FindOrCreateChildNode(IXMLFileNode* parent, const TXString& name, NodePtr& out);
// FindChildNode; on failure the element's last error 6 or 3 sets status 10.
WSResult FindChild(IXMLFileNode* parent, const TXString& name, NodePtr& out, int32_t& status);
// True when the element's last error is missing (6), or also 3 when asked.
bool LastErrorIsMissing(IXMLFileNode* node, bool orFailed, WSResult* callFailed = nullptr);
// Walk answers: the element's last error after a walk ended: a failing
// call's own code, 0 (or `atEnd`) for 6, 13 for any other.
WSResult WalkEnd(IXMLFileNode* node, WSResult atEnd);
// The first child element, then StepNext until it fails.
WSResult FirstChild(IXMLFileNode* parent, NodePtr& out);
WSResult StepNext(NodePtr& current);
// Counts the children of the list element (may be null: count 0).
WSResult CountChildren(IXMLFileNode* owner, IXMLFileNode* list, int16_t& count);
// Walks to the index-th child of the list; a missing list or a failing step
// answers by WalkEnd (with 1 at the end) and status 10; a negative index
// answers 0 with status 10 and no child.
WSResult WalkTo(IXMLFileNode* owner, IXMLFileNode* list, int16_t index, NodePtr& out, int32_t& status,
                bool mapCodes = true);

// Values as text.
TXString Decimal(int64_t value);
int32_t AtoI(const TXString& text);
TXString BoolText(bool value);
bool IsTrue(const TXString& text);
// "0x%02x" of a key code, and the code of a text with its base by its form.
TXString KeyCodeText(uint8_t code);
uint8_t ParseKeyCode(const TXString& text);
// The one-character text of a key byte, and the key byte of a text.
TXString KeyChar(char key);
char KeyOf(const TXString& text);

// One text value of a child: set (created when missing) and get.
WSResult SetValue(IXMLFileNode* node, const TXString& key, const TXString& value);
WSResult GetValue(IXMLFileNode* node, const TXString& key, TXString& value, int32_t& status);

// Replaces each "_x" and two hexadecimal digits by the Mac Roman character of
// that byte, in place.
void DecodeNameEscapes(TXString& text);

// A new object of the module for an interface, through the host.
WSResult QueryItem(const YDIID& id, void** out);
// Releases what an in/out pointer holds and empties it.
template <class T>
void ReleaseOut(T** inOut) {
  if (inOut && *inOut) {
    T* held = std::exchange(*inOut, nullptr);
    held->Release();
  }
}
// The root element: the parent of the parent of the given one.
WSResult Grandparent(IXMLFileNode* node, NodePtr& root);
}  // namespace WS

// Binds a new item of class C (interface I) to the element into *out. A
// failed query answers its code; an object of another class stays unbound and
// the answer is 0 with `bound` false.
template <class C, class I>
WSResult BindNewItem(const YDIID& id, I** out, IXMLFileNode* element, bool* bound = nullptr) {
  if (bound) *bound = false;
  void* made = nullptr;
  if (WSResult r = WS::QueryItem(id, &made)) return r;
  *out = static_cast<I*>(made);
  if (C* object = dynamic_cast<C*>(static_cast<IYDUnknown*>(*out))) {
    object->SetNode(element);
    if (bound) *bound = true;
  }
  return 0;
}
