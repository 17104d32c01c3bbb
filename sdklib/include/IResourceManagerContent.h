// The host's resource-manager content: the list of resources of one kind
// that a resource pop-up offers, gathered from the active document and from
// the library files of the content's folders. A module queries a fresh one by
// IID_IResourceManagerContent, binds it to a mode-bar group or a dialog
// pop-up (ISDK::SetModeBarResourceContent, ISDK::AttachResourceContent or
// ISDK::SetResourcePopupContent) and
// reads the user's choice back; the host brings a chosen library resource
// into the document on request.
#pragma once

#include <cstdint>
#include <functional>

#include "HostResourceContent.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow {

class YD_EXPORT_TYPE IResourceManagerContent : public IYDUnknown {
 public:
  // Answers false to drop a resource (a symbol definition, for example) from
  // the list.
  using Filter = bool (*)(KDObjectHandle resource, void* context);
  // Told of each new choice.
  using ChoiceCallback = void (*)(IResourceManagerContent* content, void* context);

  // Operations in this order: set-up by content code, by object kind, then
  // the resource type, as the irrigation pop-ups list the whole interface.
  // The railing settings dialog's use has the resource type first after
  // Release, ahead of the two other set-ups; the whole list holds there, and
  // every other operation the railing dialog uses keeps its place relative
  // to the rest.
  // The resources of a content code (an object type: 16 symbol definitions)
  // in one of the host's variants of it, which the host keeps as given.
  virtual void SetUpContent(uint8_t code, int32_t variant) = 0;
  // The plug-in styles of an object kind (symbol definitions holding one
  // object whose type identifier is the kind).
  virtual void SetUpForObjectKind(int16_t kind) = 0;
  void SetResourceTypeCode(int16_t kind) { SetUpForObjectKind(kind); }
  // The kind of resources listed: an object type (16 symbol definitions, 97
  // and so on), or a plug-in object type identifier above 255, which lists
  // the symbol definitions whose first member is an object of that type.
  virtual void SetResourceType(int32_t type) = 0;
  void SetResourceTypeNumber(int32_t type) { SetResourceType(type); }
  // The same set-up by an object type byte (120 gradients).
  void InitForType(uint8_t type) { SetResourceType(type); }
  // The resources of one plug-in object type, named by its universal name.
  virtual void SetUpForPluginObject(const TXString& universalName) = 0;
  void SetResourceTypeName(const TXString& universalName) { SetUpForPluginObject(universalName); }
  // Library folders searched beside the document: a standard folder with a
  // sub-folder, or without one.
  virtual void AddLibraryFolder(int32_t folderSpec, const TXString& subFolder) = 0;
  virtual void AddLibraryFolder(int32_t folderSpec) = 0;
  void SetCount(int32_t folderSpec) { AddLibraryFolder(folderSpec); }
  void SetFolderCount(int32_t folderSpec, const TXString& subFolder) { AddLibraryFolder(folderSpec, subFolder); }
  // The text the pop-up shows as its title or when nothing can be chosen.
  virtual void SetPromptText(const TXString& text) = 0;
  void SetTitle(const TXString& text) { SetPromptText(text); }
  void SetName(const TXString& text) { SetPromptText(text); }
  virtual void SetFilter(Filter filter, void* context) = 0;
  virtual void SetCallback(ChoiceCallback callback, void* context) = 0;
  // The chosen entry's name, empty when there is no choice.
  virtual void GetSelectedName(TXString& out) = 0;
  virtual bool HasValidSelection() = 0;
  // Chooses the entry of that name; false (and no choice) when none has it.
  virtual bool SelectItem(const TXString& name) = 0;
  // The chosen resource in the document, brought in from its library file
  // when it is not there yet; null when there is no choice or the library no
  // longer holds it. The mode is the caller's reason (1 to 3), kept for the
  // host's record.
  virtual KDObjectHandle GetSelectedResource(int16_t mode) = 0;
  KDObjectHandle BringInSelected(int16_t mode) { return GetSelectedResource(mode); }
  // True when the chosen resource already lives in the active document.
  virtual bool IsSelectionInDocument() = 0;
  bool IsSelectedLocal() { return IsSelectionInDocument(); }
  bool SelectedIsInDocument() { return IsSelectionInDocument(); }
  // Chooses the entry of that name as SelectItem does; found answers whether
  // an entry has it (when none does, nothing is chosen).
  virtual void SelectItemByName(const TXString& name, bool& found) = 0;
  // Gathers the list again (after a change of the document or a folder).
  virtual void Refresh(int32_t option) = 0;
  // Told of each new choice: the content keeps its own copy of the function
  // for as long as it lives, whoever handed it over.
  virtual void SetCallback(std::function<void()> callback) = 0;
  // The three state flags of the named entry as the pop-up shows it; the
  // host keeps them for the entry and forgets them with a new state.
  virtual void SetSelectionState(const TXString& name, bool first, bool second, bool third) = 0;
  // A second filter: an entry is listed only when both filters accept it.
  virtual void SetSecondFilter(Filter filter, void* context) = 0;
  // Readies the content for the dialog pop-up it is about to be bound to:
  // the owner's value, the pop-up's item and a second value, which the host
  // keeps as given for the binding that follows.
  virtual void Attach(int32_t value, int32_t item, int32_t value2) = 0;
  // An option of the named entry, given before the entry is chosen, which
  // the host keeps for that entry.
  virtual void SetItemOption(const TXString& name, int32_t option) = 0;
  virtual int32_t GetItemCount() = 0;
  // The name of the entry at a position from 0; empty beyond the list.
  virtual void GetItemName(TXString& out, int32_t position) = 0;
};

}  // namespace Yardlow
