// The content of a resource pop-up over the host's resource-manager content:
// the symbol definitions of one library folder, or those holding an
// irrigation object of one kind (an outlet definition, for example), bound
// to a group of the running tool's mode bar.
#pragma once

#include <cstdint>

#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "YDTypes.h"

namespace Irrigation::Tools {

class CResourceContent {
 public:
  CResourceContent();
  ~CResourceContent();
  CResourceContent(const CResourceContent&) = delete;
  CResourceContent& operator=(const CResourceContent&) = delete;

  // Lists the resources of a host resource list (its library folder) and the
  // document's; an irrigation object kind (533 outlets, ...) lists only the
  // symbol definitions holding an object of that kind, 0 every symbol
  // definition. A mode-bar group from 0 binds the pop-up there (-1 binds
  // nothing). Without a choice, the default choice is chosen, or without
  // one the configured "ResourcePopop Def Choice", or when the list holds
  // neither the first entry of its libraries that the document does not
  // hold and that is no separator ("-"); the label is the prompt when the
  // list offers nothing. noFallback: the chosen resource is
  // taken as the content holds it, never the default in its place.
  // False when the host has no resource-manager content.
  bool Setup(int32_t modeBarGroup, int32_t listType, const TXString& label, const TXString& defaultChoice,
             int16_t objectKind, bool noFallback);
  // The name of the chosen entry; empty when nothing is chosen.
  TXString GetSelectedName() const;
  // Chooses the entry of that name; false (and no choice) when none has it.
  bool SelectByName(const TXString& name, uint8_t flag);
  // The chosen resource brought into the document (the default when
  // nothing was chosen), the first object inside it of the content's object
  // kind and whether it was in the document before; null when there is
  // none, or when the resource holds no object of the kind.
  KDObjectHandle GetSelectedResource(KDObjectHandle* inside, bool* wasInDocument, int16_t mode = 2);
  bool IsSelectedInDocument() const;
  // The document's resources the list offers: those the filter accepts.
  void SetFilter(Yardlow::IResourceManagerContent::Filter filter, void* context);
  bool IsValid() const { return fContent.Get() != nullptr; }

 private:
  // Chooses the default of the list; false when it offers nothing.
  bool ChooseDefault();

  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  TXString fDefaultChoice;
  int16_t fObjectKind = 0;
  bool fNoFallback = false;
};

}  // namespace Irrigation::Tools
