// The function reference command: the reference file found or chosen, read
// with its translations, edited in the editor dialog and, after OK, written
// back with every loaded translation.
#pragma once

#include "entry/MenuCommand.h"

namespace YSFR {

namespace Data {
class CItemsProvider;
}

class CYSFuntionReference_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { Execute(); }
  void Execute();
  bool ChooseReferenceFile(Data::CItemsProvider& provider);
};

class CYSFuntionReferenceApp : public Diagnostics::CMenuCommand<CYSFuntionReference_EventSink> {
 public:
  explicit CYSFuntionReferenceApp(CallBackBlock* block);
  // String 15 of the command's own list, beside its title and category: the
  // by-index descriptor's help index names the help-text file instead.
  const TXString& GetHelpText() override { return fListHelpText; }

 private:
  TXString fListHelpText;
};

}  // namespace YSFR
