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
  // nothing). A default choice that the list holds is chosen at once.
  // False when the host has no resource-manager content.
  bool Setup(int32_t modeBarGroup, int32_t listType, const TXString& label, const TXString& defaultChoice,
             int16_t objectKind, bool flag);
  // The name of the chosen entry; empty when nothing is chosen.
  TXString GetSelectedName() const;
  // Chooses the entry of that name; false (and no choice) when none has it.
  bool SelectByName(const TXString& name, uint8_t flag);
  // The chosen resource brought into the document (the default choice when
  // nothing was chosen), the first object inside it and whether it was in
  // the document before; null when there is none.
  KDObjectHandle GetSelectedResource(KDObjectHandle* inside, bool* wasInDocument, int16_t mode = 2);
  bool IsSelectedInDocument() const;
  bool IsValid() const { return fContent.Get() != nullptr; }

 private:
  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  TXString fDefaultChoice;
};

}  // namespace Irrigation::Tools
