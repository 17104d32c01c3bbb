// The OBJ import as a service (Yardlow::Filing::IImportExportOBJ) and as
// the menu command "OBJ2YD", which runs the service inside one undo event.
#pragma once

#include "HostChoosers.h"
#include "IImportExportOBJ.h"
#include "IYDUnknown.h"
#include "objimport/ObjOptions.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace ObjImport {

class CObjImportImpl : public YCOMImpl<Yardlow::Filing::IImportExportOBJ> {
 public:
  explicit CObjImportImpl(CallBackBlock*) {}
  ~CObjImportImpl() override = default;

  int32_t Import(Yardlow::Filing::IFileIdentifier* file, const Yardlow::Filing::SImportOBJFlags& flags) override;
  int32_t ImportWithDialog(Yardlow::Filing::IFileIdentifier* file) override;
  int32_t ChooseAndImport() override;
  int32_t Export() override { return 6; }
  int32_t ExportWithDialog() override { return 6; }

  const Data::COptions& GetOptions() const { return fOptions; }

 private:
  // From the reading on, for a file whose full path is known; chooser is the
  // file chooser to reuse for an image, null for a new one.
  int32_t ImportPath(const TXString& path, Yardlow::Filing::IFileChooserDialog* chooser, bool attended);

  Data::COptions fOptions;
};

class CExtMenuObjImport_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnExecute(); }
  void OnExecute();
};

class CExtMenuObjImport : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuObjImport(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace ObjImport
