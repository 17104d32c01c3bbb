// The records that the host's resource pop-ups and document queries exchange
// with plug-ins: the description of a pull-down resource pop-up, one open
// document, and the host interface through which a plug-in that received it
// opens a pull-down resource pop-up.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YCOMPtr.h"

namespace Yardlow {

// What a pull-down resource pop-up shows: an optional extra row above the
// resources (with a second text the host uses as it likes) and the row
// groups, each either a resource list or a header row.
struct SShowPullDownResourcePopup {
  struct SItem {
    int32_t listID = -1;  // -1: a header row showing text
    TXString text;
  };
  TXString extraText;
  TXString secondText;
  TXGenericArray<SItem> rows{0, 10};
};

// One open document as the host lists it.
struct SOpenFileInformation {
  YCOMPtr<Filing::IFileIdentifier> file;
  int32_t reference = 0;  // the host's open-document reference
  bool isActive = false;  // set for the active document itself
  bool flag = false;      // the host's
};

// A host object that opens a pull-down resource pop-up for the value the
// plug-in was given with it. Arguments and answer are those of
// ISDK::ShowPullDownResourcePopupForTarget: the chosen row (0 or more), -1
// for a cancel, -2 - p for position p of the category menu.
class YD_EXPORT_TYPE IPullDownResourcePopupHost : public IYDUnknown {
 public:
  virtual int32_t ShowPullDownResourcePopup(int64_t value, void* popup, TXString& currentName, const TXString& title,
                                            const TXStringArray& categories, int64_t categoryPosition,
                                            int16_t flag) = 0;
};

}  // namespace Yardlow

// A new element of an open-documents array holds a fresh file identifier of
// the host, which the host then points at the document.
template <>
struct TXGenericArrayUnset<Yardlow::SOpenFileInformation> {
  static Yardlow::SOpenFileInformation Value();
};
