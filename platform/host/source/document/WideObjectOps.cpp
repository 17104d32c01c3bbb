// Wide-interface forms of object-tree, undo and class routines: each
// forwards to the host's numbered routine of the same name, so both paths
// share one implementation.
#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;
using routines::Doc;
using routines::Obj;

template <class Info>
typename Info::Fn Routine() {
  return Host::Current()->Routines().Get<Info>();
}

void InstallWideObjectOps(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetParentObject>([](KDObjectHandle h) { return Routine<Info::GetParentObject>()(h); });
  sdk.On<YDFC::SDKOps::ResetObject>([](KDObjectHandle h) { Routine<Info::ResetObject>()(h); });
  sdk.On<YDFC::SDKOps::BeginUndoEvent>([](int16_t mode) { Routine<Info::BeginUndoEvent>()(mode); });
  sdk.On<YDFC::SDKOps::NameUndoEvent>([](const TXString& name) { Routine<Info::NameUndoEvent>()(name); });
  sdk.On<YDFC::SDKOps::EndUndoEvent>([]() { return Routine<Info::EndUndoEvent>()(); });
  // An interactive edit's event ends as any other does.
  sdk.On<YDFC::SDKOps::FinishUndoEvent>([]() { return Routine<Info::EndUndoEvent>()(); });
  sdk.On<YDFC::SDKOps::SetObjectClass>(
      [](KDObjectHandle h, int32_t index) { Routine<Info::SetObjectClass>()(h, index); });
  sdk.On<YDFC::SDKOps::ForEachObject>([](int16_t options, YDObjectCallback callback, void* env) {
    Routine<Info::ForEachObject>()(options, callback, env, nullptr);
  });
  // The answering call-back: the first non-zero answer ends the traversal;
  // the objects after it are not handed on.
  sdk.On<YDFC::SDKOps::ForEachObject_2>([](int16_t options, YDObjectAnswerCallback callback, void* env) {
    if (!callback) return;
    struct Walk {
      YDObjectAnswerCallback callback;
      void* env;
      bool ended;
    } walk{callback, env, false};
    auto each = [](KDObjectHandle h, CallBackBlock* block, void* w) {
      auto* walk = static_cast<Walk*>(w);
      if (!walk->ended && walk->callback(h, block, walk->env) != 0) walk->ended = true;
    };
    Routine<Info::ForEachObject>()(options, each, &walk, nullptr);
  });
  // The function object rides through the routine's environment.
  sdk.On<YDFC::SDKOps::ForEachObjectFn>([](int16_t options, const std::function<void(KDObjectHandle)>& fn) {
    if (!fn) return;
    auto each = [](KDObjectHandle h, CallBackBlock*, void* env) {
      (*static_cast<const std::function<void(KDObjectHandle)>*>(env))(h);
    };
    Routine<Info::ForEachObject>()(options, each, const_cast<std::function<void(KDObjectHandle)>*>(&fn), nullptr);
  });
  // The object that owns h: the parametric object whose member it is.
  sdk.On<YDFC::SDKOps::GetObjectOwner>([](KDObjectHandle h) -> KDObjectHandle {
    KDObjectHandle parent = h ? Routine<Info::GetParentObject>()(h) : nullptr;
    const Object* p = parent ? Obj(parent) : nullptr;
    return p && p->type == kParametricNode ? parent : nullptr;
  });
  // Every object of the document with its hidden, locked and grouped ones
  // and the groups themselves; the call-back's answer is not read.
  sdk.On<YDFC::SDKOps::ForEachDocumentObject>([](YDDocumentObjectCallback callback, void* env) {
    if (!callback) return;
    struct Walk {
      YDDocumentObjectCallback callback;
      void* env;
    } walk{callback, env};
    auto each = [](KDObjectHandle h, CallBackBlock*, void* w) {
      auto* walk = static_cast<Walk*>(w);
      walk->callback(h, walk->env);
    };
    constexpr int16_t kEveryObjectInGroupsToo = 2 | 4 | 32 | 64;
    Routine<Info::ForEachObject>()(kEveryObjectInGroupsToo, each, &walk, nullptr);
  });
  // A node's block is the host's object: the answer is a token for it (the
  // handle's own value, which no plug-in can read through), null once the
  // object is gone. No violation is reported: asking is how a walk finds out.
  sdk.On<YDFC::SDKOps::GetNodeBlockPointer>([](KDObjectHandle h) -> const void* {
    return h && Doc().Find(Document::IdOf(h)) ? static_cast<const void*>(h) : nullptr;
  });
  sdk.On<YDFC::SDKOps::GetActiveClass>([]() { return Routine<Info::GetActiveClass>()(); });
  sdk.On<YDFC::SDKOps::GetClassName>(
      [](int32_t index, TXString& out) { Routine<Info::GetClassName>()(index, out); });
  sdk.On<YDFC::SDKOps::ForEachLayer>([](YDObjectCallback callback, void* env) {
    if (callback) Routine<Info::ForEachLayer>()(callback, env, nullptr);
  });
  sdk.On<YDFC::SDKOps::ForEachLayerFn>([](const std::function<void(KDObjectHandle*)>& fn) {
    if (!fn) return;
    auto each = [](KDObjectHandle h, CallBackBlock*, void* env) {
      (*static_cast<const std::function<void(KDObjectHandle*)>*>(env))(&h);
    };
    Routine<Info::ForEachLayer>()(each, const_cast<std::function<void(KDObjectHandle*)>*>(&fn), nullptr);
  });
}

HostPart partWideObjectOps("wide object operations", &InstallWideObjectOps, 2);

}  // namespace
}  // namespace ydhost
