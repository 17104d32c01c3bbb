// The menu commands.
#include "Interface/Menus.h"

#include <new>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IEditPermission.h"
#include "IGISSupport.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"

namespace Interface {

namespace {
// Defines two menu commands, each made of a menu extension that gives its universal name and
// creates an event sink, and of the sink whose OnMenuCommand does the work. Both query the GIS
// support service when the command runs and keep no reference to it afterwards. The document
// command clears the layer context and opens the settings; the import checks permission, lets the
// user pick files and passes them to the service, going round again while the service asks for it.
const YDFC::ExtensionSupport::MenuDefinitionByIndex kDocEditMenu{
    1, 0, Data::kListDocCommand, 1, Data::kListDocCommand, 2, Data::kListDocCommand, 17, 0, 0, " "};
}

CExtMenuDocEditGIS::CExtMenuDocEditGIS(CallBackBlock* block) : YDExtensionMenu(block, kDocEditMenu) {}

const TXString& CExtMenuDocEditGIS::GetUniversalName() {
  fUniversalName = TXString("DocEditGISSettings");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuDocEditGIS::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuDocEditGIS_EventSink(owner);
}

void CMenuDocEditGIS_EventSink::OnMenuCommand() {
  YCOMPtr<Yardlow::Extension::IGISSupport> service =
      QueryHostInterface<Yardlow::Extension::IGISSupport>(IID_IGISSupport);
  if (!service) return;
  // A null layer makes the document the context. This must come before EditWithUI, which edits
  // whatever the context holds.
  service->SetGISLayer(nullptr);
  service->EditWithUI();
}

}  // namespace Interface

namespace ImportExport {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kImportMenu{
    1, 0, Data::kListImport, 1, Data::kListImport, 2, Data::kListImport, 16, 0, 0, nullptr};
}

CExtMenuImportShape::CExtMenuImportShape(CallBackBlock* block) : YDExtensionMenu(block, kImportMenu) {}

const TXString& CExtMenuImportShape::GetUniversalName() {
  fUniversalName = TXString("MenuImportShape");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuImportShape::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuImportShape_EventSink(owner);
}

void CMenuImportShape_EventSink::OnMenuCommand() {
  using namespace Yardlow::Filing;
  YCOMPtr<IHostOperationPermission> permission =
      QueryHostInterface<IHostOperationPermission>(IID_IHostOperationPermission);
  // Asked before the chooser is created, so a refused operation never gets as far as picking
  // files.
  if (permission && !permission->MayRunOperation(47, true)) return;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(Data::ResourceText(Data::kListImport, 4));
  chooser->AddFilter(TXString("shp"), Data::ResourceText(Data::kListImport, 5));
  chooser->AddAllFilesFilter();
  chooser->SetMultipleSelection(true);
  for (;;) {
    // Any nonzero answer of the dialog ends the command with nothing imported.
    if (chooser->RunOpenDialog() != 0) return;
    int32_t count = 0;
    chooser->GetSelectedFileCount(count);
    Yardlow::Extension::TFileIdentifierArray files(0, 10);
    for (int32_t i = 0; i < count; ++i) {
      IFileIdentifier* file = nullptr;
      if (chooser->GetSelectedFileName(i, &file) == 0 && file) files.Append(file);
    }
    YCOMPtr<Yardlow::Extension::IGISSupport> service =
        QueryHostInterface<Yardlow::Extension::IGISSupport>(IID_IGISSupport);
    if (!service) return;
    // The copy's references go back when it ends, the local ones when the
    // local array is cleared.
    Yardlow::Extension::TFileIdentifierArray copy(files);
    int32_t answer = service->ImportShapefile(copy);
    service.Reset();
    files.Clear();
    // Answer 2 brings the same chooser up again, with its title and filters still set; any other
    // answer, success or failure, ends the command.
    if (answer != 2) return;
  }
}

}  // namespace ImportExport
