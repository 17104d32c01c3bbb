// The "TaperextrudeMenu" command: the selected planar shapes become the
// profile group of one tapered extrusion with the type's default angle and
// height, in one undo event that a refusal or a failed build discards.
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Taperextrude.h"
#include "ydfc/memory/MMHandles.h"
#include "ydfc/pluginsupport/ParametricCommand.h"

using namespace YDFC::ExtensionSupport;

namespace {

const SMenuDefinition kMenuDefinition{129, 0, 11009, 2, 11009, 3, 11011, 0, 0, 0, " "};

constexpr int16_t kTexts = 11007;
constexpr int16_t kRequestGroupHandBack = 2023;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

// The accepted objects, in the order the host's traversal visits them, are
// kept in storage of the host's memory partition.
struct SelectionState {
  std::vector<KDObjectHandle, YDFC::Memory::MMAllocator<KDObjectHandle>> selection;
  std::vector<KDObjectHandle> rejectedObjects;
  bool rejected = false;
};

void Filter(KDObjectHandle h, CallBackBlock* cb, void* env) {
  auto& s = *static_cast<SelectionState*>(env);
  bool accepted = false;
  if (PassesCommonSelectionRules(h)) {
    const int16_t type = gSDK->GetObjectType(h);
    if ((type >= 2 && type <= 6) || type == 13 || type == 21)
      accepted = !gSDK->IsScreenPlaneObject(h);
    else
      accepted = type == 25 || type == 111;
  }
  if (accepted) {
    s.selection.push_back(h);
  } else {
    JD_SetObjectSelected(cb, h, false);
    s.rejectedObjects.push_back(h);
    s.rejected = true;
  }
}

}  // namespace

CTaperextrudeMenuCommand::CTaperextrudeMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CTaperextrudeMenuCommand::GetUniversalName() {
  fUniversalName = TXString("TaperextrudeMenu");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CTaperextrudeMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CTaperextrudeMenuCommand_EventSink(owner);
}

void CTaperextrudeMenuCommand_EventSink::DoCommand() {
  CallBackBlock* cb = gHostCallBack;
  SelectionState s;
  const TXString name = Text(1);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, Text(4));
  JD_ForEachObject(cb, 0, &Filter, &s);
  if (s.rejected) {
    gSDK->AlertMessage(Text(2));
    s.selection.clear();
    JD_UndoAndDiscardEvent(cb);
    // The refused objects stay deselected whatever the discard restores.
    for (KDObjectHandle h : s.rejectedObjects) JD_SetObjectSelected(cb, h, false);
    return;
  }
  if (!JD_DefineCustomObject(cb, name, 1)) {
    s.selection.clear();
    JD_UndoAndDiscardEvent(cb);
    return;
  }
  KDObjectHandle group = JD_CreateGroup(cb);
  // The request record holds the group.
  KDObjectHandle record = group;
  gSDK->HostRequest(kRequestGroupHandBack, &record, nullptr);
  for (KDObjectHandle h : s.selection) {
    if (KDObjectHandle copy = JD_DuplicateObject(cb, h)) JD_AddObjectToContainer(cb, copy, group);
    JD_RecordObjectBeforeDelete(cb, h);
    JD_DeleteObject(cb, h, true);
  }
  KDObjectHandle object = gSDK->CreatePathObject(name, nullptr, group);
  bool success = false;
  if (object) {
    if (KDObjectHandle first = JD_FirstMemberObject(cb, group)) HandOverAttributes(first, object);
    success = HasSurfaceMember(object);
  }
  s.selection.clear();
  if (success) {
    JD_MoveObject(cb, object, 0, 0);
    JD_EndUndoEvent(cb);
  } else {
    gSDK->AlertMessage(Text(3));
    JD_UndoAndDiscardEvent(cb);
  }
}
