// The content of a resource pop-up over the host's resource-manager content:
// the symbol definitions of one library folder, or those holding an
// irrigation object of one kind (an outlet definition, for example), bound
// to a group of the running tool's mode bar, to a dialog control or to a
// shape-pane widget.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "YDTypes.h"

namespace YDFC::Tools {
class YDResourceList;
}

namespace Irrigation::Tools {

class CResourceContent {
 public:
  // Queries the host's content; without it every operation does nothing.
  CResourceContent();
  virtual ~CResourceContent();
  CResourceContent(const CResourceContent&) = delete;
  CResourceContent& operator=(const CResourceContent&) = delete;

  // Kind 0 lists the symbol definitions of the resource type; pipes (534)
  // and drip outlets (539) those of their own type (281, 280) in their own
  // variant, whatever type is passed; any other irrigation object kind
  // (533 outlets, ...) lists the plug-in styles of that kind, from every
  // library. A pop-up index from 0 binds the pop-up to that mode-bar group
  // (-1 binds nothing); a remembered mode-bar choice that is gone is
  // cleared. Without a choice, the default comes from the resource list of
  // the resource type: the default choice, or without one the configured
  // "ResourcePopop Def Choice", or when the list holds neither its first
  // entry that the document does not hold and that is no separator ("-");
  // the prompt is shown when the list offers nothing.
  // noFallback: the chosen resource is taken as the content holds it, never
  // the list's default in its place. False when the host has no
  // resource-manager content.
  bool Init(int16_t popupIndex, int32_t resourceType, const TXString& prompt, const TXString& defaultChoice,
            int16_t objectKind, bool noFallback);
  // The shape panes' set-up: no mode bar, no prompt, no default choice,
  // every symbol definition of the folder.
  bool InitForType(int32_t resourceType);
  // Told of each new choice: the content keeps a copy for its lifetime,
  // which may outlast this wrapper (a mode bar keeps its content).
  void SetCallback(std::function<void()> callback);
  // The name of the chosen entry; empty when nothing is chosen.
  void GetSelectedName(TXString& out) const;
  // Chooses the entry of that name: with the flag set as the plain choice,
  // else by name, the flag then telling whether an entry had the name.
  // Answers whether one was chosen.
  bool SelectByName(const TXString& name, bool& flag);
  // Gives the host an option of the named entry before it is chosen.
  void SetItemOption(const TXString& name, int32_t option);
  // The chosen resource brought into the document (the default when
  // nothing was chosen), the first object inside it of the content's object
  // kind and whether it was in the document before; null when there is
  // none, or when the resource holds no object of the kind. A resource
  // brought in from a library moves into the symbol folder of that name,
  // which is made when the document lacks it; an empty name leaves it where
  // the import put it.
  KDObjectHandle GetSelectedResource(KDObjectHandle* inside, bool* wasInDocument,
                                     const TXString& symbolFolder = TXString());
  KDObjectHandle GetSelectedResource(const TXString& symbolFolder);
  bool IsSelectionInDocument() const;
  // The document's resources the list offers: those the filter accepts.
  void SetFilter(Yardlow::IResourceManagerContent::Filter filter, void* context);
  // Binds the content to a resource pop-up control of the owner (a dialog),
  // through the owner's SetControlResourceContent (control, content).
  template <class Owner>
  void AttachToControl(Owner& owner, int32_t control) {
    if (fContent) owner.SetControlResourceContent(control, fContent.Get());
  }
  // The held content, for the widgets that bind to it.
  YCOMPtr<Yardlow::IResourceManagerContent>* GetContent() { return std::addressof(fContent); }
  bool IsValid() const { return fContent.Get() != nullptr; }

 private:
  // The default choice, or without one the configured one.
  TXString WantedDefault() const;
  // The symbol definitions of the resource type: the list defaults come from.
  int64_t BuildDefaults(YDFC::Tools::YDResourceList& list) const;
  // The default's name among the content's entries: the wanted entry, or
  // else the first entry the document does not hold that is no separator;
  // false when there is none.
  bool FindDefault(TXString& choice) const;
  // The default brought into the document, found as FindDefault finds it
  // (by the entry's document name for the first usable one); null for none.
  KDObjectHandle FetchDefault() const;

  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  int16_t fPopupIndex = -1;
  int32_t fResourceType = 0;
  TXString fPrompt;
  TXString fDefaultChoice;
  int16_t fObjectKind = 0;
  bool fNoFallback = false;
};

}  // namespace Irrigation::Tools
