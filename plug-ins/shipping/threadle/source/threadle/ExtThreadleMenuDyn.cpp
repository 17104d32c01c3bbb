/*
 * Fills a host menu with the names of the command library's symbol definitions and runs the node
 * stored in the chosen one. The event sink takes the host's messages and works through its menu
 * pointer: rebuilding writes the names as items, and running turns an item number back into a
 * title and looks it up in a newly built list. No definition handle is kept between events; the
 * titles are the only link between menu and library. A run copies the stored node into the current
 * container, executes its program and deletes the copy.
 */
#include "threadle/ExtThreadleMenuDyn.h"

#include <new>
#include <vector>

#include "HostFiling.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/CommandLibrary.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/RunContexts.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ResourceList.h"

namespace Threadle {

namespace {

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Filing;

constexpr int16_t kSymbolDefinitionType = 16;

const MenuDefinitionByName kDefinition = {
    0, 0, "ExtThreadleMenuDyn", "title", "ExtThreadleMenuDyn", "category", "ExtThreadleMenuDyn", "help", 23, 0, 0,
    nullptr,
};

TXString MenuString(const char* key) { return TXString(TXModuleStringResource("ExtThreadleMenuDyn", key, 2)); }

// The command library's identifier; null without the host's service.
YCOMPtr<IFileIdentifier> LibraryFile(bool& exists) {
  // Set before the early return, so a caller that tests only this flag also covers a missing
  // service.
  exists = false;
  YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return file;
  file->AddRef();
  exists = CommandLibraryFileExists(file.Get());
  return file;
}

// The library's definitions as a host list, deleted with the wrapper.
struct DefinitionList : YDFC::Tools::YDResourceList {
  explicit DefinitionList(IFileIdentifier* file) {
    if (file) BuildFromContent(kSymbolDefinitionType, file);
  }
  int32_t Count() const { return int32_t(GetCount()); }
  // Positions count from 1, as in the loops below. Without the host interface the name stays
  // empty.
  TXString Name(int32_t index1) const {
    TXString name;
    if (gSDK) gSDK->GetResourceListName(GetListID(), index1, name);
    return name;
  }
  // The entry's definition; one only in the file is loaded into the
  // document for it.
  KDObjectHandle Resource(int32_t index1) const {
    return gSDK ? gSDK->GetResourceFromList(GetListID(), index1) : nullptr;
  }
};

}  // namespace

CExtThreadleMenuDyn::CExtThreadleMenuDyn(CallBackBlock* block) : YDExtensionMenu(block, kDefinition, nullptr, 2) {}

const TXString& CExtThreadleMenuDyn::GetUniversalName() {
  // Kept in a member because the caller gets a reference, which must outlive this call.
  fName = TXString("CExtThreadleMenuDyn");
  return fName;
}

Yardlow::Extension::IMenuEventSink* CExtThreadleMenuDyn::CreateMenuEventSink(IYDUnknown* owner) {
  // The sink keeps a plain pointer to this menu, so the menu has to outlive it. A failed
  // allocation gives null.
  return new (std::nothrow) CMenuDyn_EventSink(owner, this);
}

// The items can only be read and written as a whole list, so each addition reads it, appends one
// chunk and stores it again.
void CExtThreadleMenuDyn::AddItem(const TXString& title) {
  std::vector<MenuChunkItem> items;
  GetItems(items);
  items.push_back(MenuChunkItem{title, TXString(), TXString()});
  SetItems(std::move(items));
}

TXString CExtThreadleMenuDyn::GetItemTitle(size_t index) const {
  std::vector<MenuChunkItem> items;
  GetItems(items);
  // The index counts from 0 here; one past the end gives an empty title, which RunItem treats as
  // nothing to look up.
  return index < items.size() ? items[index].name : TXString();
}

size_t CExtThreadleMenuDyn::GetItemCount() const {
  std::vector<MenuChunkItem> items;
  GetItems(items);
  return items.size();
}

void CExtThreadleMenuDyn::ClearItems() { SetItems({}); }

int32_t CMenuDyn_EventSink::Event(Yardlow::Extension::MenuMessage* message) {
  if (!message) return 0;
  auto* info = static_cast<Yardlow::Extension::MenuChunkInfo*>(message);
  switch (message->fAction) {
    case kMenuRun:
      SetChunkInfo(info);
      RunItem(info->fItemIndex);
      // The chunk info belongs to the message, so the sink lets go of it before returning.
      SetChunkInfo(nullptr);
      return GetResult();
    case kMenuEvent4:
      Rebuild();
      return 0;
    case kMenuEvent5:
      Refresh();
      return 0;
    case kMenuIsEnabled: {
      SetChunkInfo(info);
      const bool enabled = IsItemEnabled();
      SetChunkInfo(nullptr);
      // A result set during the check takes precedence over the enabled state.
      if (GetResult() != 0) return GetResult();
      return enabled ? kMenuItemEnabled : kMenuItemDisabled;
    }
    case kMenuEvent9:
      return 0;
    default:
      return YDMenu_EventSink::Event(message);
  }
}

void CMenuDyn_EventSink::Rebuild() {
  // Cleared before the library is looked for, so a library that is gone leaves an empty menu and
  // no stale names.
  fMenu->ClearItems();
  bool exists = false;
  YCOMPtr<IFileIdentifier> file = LibraryFile(exists);
  if (!exists) return;
  DefinitionList list(file.Get());
  for (int32_t i = 1; i <= list.Count(); ++i) fMenu->AddItem(list.Name(i));
}

void CMenuDyn_EventSink::Refresh() {
  // Preset to false, so a setting that is not filled in causes no rebuild.
  TXString added("false");
  gSDK->GetSavedSetting(TXString("Threadle"), TXString("MenuCommandAdded"), added);
  if (added == TXString("true")) {
    Rebuild();
    // The flag is used up here; otherwise every later refresh would rebuild the menu again.
    gSDK->SetSavedSetting(TXString("Threadle"), TXString("MenuCommandAdded"), TXString("false"));
  }
  // Checked with or without a rebuild, so an empty or absent library still shows one item.
  if (fMenu->GetItemCount() == 0) fMenu->AddItem(MenuString("titleDefault"));
}

void CMenuDyn_EventSink::RunItem(int32_t item) {
  const TXString alert = ThreadleString("ItemReqSelection");
  bool exists = false;
  YCOMPtr<IFileIdentifier> file = LibraryFile(exists);
  YCOMPtr<IFileIdentifier> document = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  const bool hasDocument = document && gSDK->GetActiveDocument(document.Get(), untitled);
  // Items count from 1 and titles from 0: item 3 reads title 2. Item 0 or below gives an empty
  // title, and the search below is then skipped.
  const TXString title = item >= 1 ? fMenu->GetItemTitle(size_t(item - 1)) : TXString();
  // Leaves before any undo event is opened, so none is left pending.
  if (!exists || !hasDocument) return;

  KDObjectHandle copy = nullptr;
  TXString program;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  JD_DefineCustomObject(gHostCallBack, TXString("ThreadleNode"), 0);
  {
    // The block ends the list's life before the undo event that loaded its definitions is taken
    // back.
    DefinitionList list(file.Get());
    for (int32_t i = 1; i <= list.Count() && !copy && !title.IsEmpty(); ++i) {
      // Matched by title, not by position, so a library reordered since the menu was built still
      // yields the chosen command. The first match ends the search, whether or not it holds a
      // node.
      if (!list.Name(i).EqualNoCase(title)) continue;
      KDObjectHandle definition = list.Resource(i);
      KDObjectHandle stored = nullptr;
      // Takes the first parametric object among the definition's members; the walk ends at a null
      // handle or an object of type 0.
      for (KDObjectHandle m = definition ? gSDK->GetFirstMemberObject(definition) : nullptr;
           m && gSDK->GetObjectType(m) != 0; m = gSDK->GetNextObject(m))
        if (YDFC::YDObjects::YDParametricObj::IsParametricObject(m)) {
          stored = m;
          break;
        }
      if (stored) {
        copy = gSDK->DuplicateObject(stored);
        if (copy) {
          gSDK->AddObjectToContainer(copy, gSDK->GetCurrentContainer());
          JD_SetObjectVisible(gHostCallBack, copy, false);
          // Deselected before the selection is counted below, so the copy cannot itself meet the
          // command's need for a selection.
          gSDK->SetObjectSelected(copy, false);
          YDFC::YDObjects::YDParametricObj node(copy);
          program = node.GetParamString(TXString("menuScript"));
          if (node.GetParamBool(TXString("NeedSelection")) && gSDK->GetSelectionCount() < 1) {
            gSDK->DeleteObject(copy, false);
            copy = nullptr;
            gSDK->ShowAlert(alert, TXString(), false, TXString(), TXString(), TXString());
          }
        }
      }
      break;
    }
  }
  // The library's definition came in only to be copied: taking the event
  // back takes its loading back, and the copy, made without an undo record,
  // stays.
  gSDK->UndoAndDiscardEvent();

  std::vector<KDObjectHandle> disposed;
  // Handles given to this callback are collected during the run and deleted after it. Each is kept
  // once, since a second deletion would use a handle already gone.
  Data::CLazyDisposeObjectRegisterContext dispose([&disposed](KDObjectHandle h) {
    for (KDObjectHandle d : disposed)
      if (d == h) return;
    disposed.push_back(h);
  });
  gSDK->EndPreviousUndoEvent();
  // A second event, apart from the discarded one, so that undoing the command takes back the run's
  // changes and not the library loading.
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("ExecuteThreadleCommandkUndoEvent"));
  if (copy && !program.IsEmpty()) {
    Controller::CGraphExecutor executor(Controller::kExecute, copy);
    executor.SetProgramText(program);
    executor.Run(false, false);
    gSDK->DeleteObject(copy, false);
    for (KDObjectHandle h : disposed) {
      if (!h) continue;
      // These objects are recorded before deletion, unlike the temporary copy, so undo can bring
      // them back.
      gSDK->DeleteObject(h, gSDK->RecordObjectBeforeDelete(h));
    }
  } else if (copy) {
    // A stored command without a program runs nothing. Its copy, invisible
    // and unselected, would stay in the drawing for good, one more hidden
    // node each time the command is chosen: it goes as a run's copy does.
    gSDK->DeleteObject(copy, false);
  }
  gSDK->EndUndoEvent();
}

}  // namespace Threadle
