// The service holds no import logic: each operation makes an importer on
// the stack, runs it and turns its outcome into 0 or 1. No exception leaves
// an operation.
#include "revitimport/RevitService.h"

#include <functional>
#include <new>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IEditPermission.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "revitimport/RevitExporter.h"
#include "revitimport/RevitImport.h"

namespace RevitImport {

using namespace Yardlow::Filing;

namespace {

// Carries out the service's operations and the menu commands that lead to them. A command's sink
// asks the host for the service and calls one operation, which passes its work to Guarded as a
// lambda. Guarded first makes the service's call-back block the module-wide one, unless it is
// null, so that code further down finds it in gHostCallBack. A run that returns false and one that
// throws both give 1, so a caller cannot tell them apart. The two import commands go through
// InImportScope, the export command does not.
template <class F>
int32_t Guarded(CallBackBlock* block, F run) {
  if (block) gHostCallBack = block;
  try {
    return run() ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

}  // namespace

// A null block still makes a service, but the script library is not called for, and the operations
// then leave gHostCallBack as they find it.
CImportExportRevitImpl::CImportExportRevitImpl(CallBackBlock* block) : fCallBack(block) {
  YDFC::ExtensionSupport::YDPluginLibraryArgTable arguments;
  if (block && gSDK) gSDK->CallPluginLibrary(TXString("InitRevitServices"), arguments.GetData(), 0);
}

// Each operation runs on a driver of its own.
int32_t CImportExportRevitImpl::ImportFile(IFileIdentifier* file) {
  // Capturing by reference holds because Guarded runs the lambda before it returns and keeps no
  // copy of it.
  return Guarded(fCallBack, [&] { return CRevitImporter().ImportFile(file); });
}

int32_t CImportExportRevitImpl::Import() {
  return Guarded(fCallBack, [&] { return CRevitImporter().ImportWithFileChooser(); });
}

int32_t CImportExportRevitImpl::ImportFileWithOptions(IFileIdentifier* file, const SImportRevitFlags* flags) {
  return Guarded(fCallBack, [&] { return CRevitImporter().ImportFileWithOptions(file, flags); });
}

int32_t CImportExportRevitImpl::BatchImport() {
  return Guarded(fCallBack, [] { return CRevitImporter().BatchImport(); });
}

int32_t CImportExportRevitImpl::BatchImportWithOptions(const SBatchImportParams* options,
                                                       SBatchImportResult* result) {
  // Both pointers go on as they came; nothing is checked or filled in here.
  return Guarded(fCallBack, [&] { return CRevitImporter().BatchImportSilent(options, result); });
}

// The kit writes to a temporary name beside the identifier's path and
// renames it.
int32_t CImportExportRevitImpl::ExportToFile(IFileIdentifier* file) {
  return Guarded(fCallBack, [&] {
    // Made inside the lambda, so an exception from its construction also ends as 1.
    CRevitExporter exporter;
    return exporter.ExportToFile(file);
  });
}

int32_t CImportExportRevitImpl::Export() {
  return Guarded(fCallBack, [&] {
    CRevitExporter exporter;
    return exporter.ExportWithDialog();
  });
}

// ---- the menu commands ----

// Runs an import inside the host's import scope; nothing runs when the
// scope does not let it start. The scope is ended even when the import's
// service is missing.
void InImportScope(const std::function<void()>& run) {
  // Without a scope from the host the run still goes ahead, with neither Begin nor End.
  YCOMPtr<IHostImportScope> scope = QueryHostInterface<IHostImportScope>(IID_IEditPermission);
  if (scope) {
    // A refusal returns before Begin, so End is not called for a scope that was never begun.
    if (!scope->MayStart(kImportScopeKind, true)) return;
    scope->Begin();
  }
  run();
  // Reached when run returns normally. The service's operations do, since Guarded turns their
  // exceptions into a result.
  if (scope) scope->End();
}

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{1,  0, "CExtRevitImportMenu", "menu_title", "CExtRevitImportMenu",
                                                         "menu_category", "CExtRevitImportMenu", "menu_helptext", 22,
                                                         0,  0, ""};
}

CExtRevitImportMenu::CExtRevitImportMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

// Sets the same text on each call and returns a reference to the member, which is valid as long as
// the menu object lives.
const TXString& CExtRevitImportMenu::GetUniversalName() {
  fUniversalName = TXString("RevitImport");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtRevitImportMenu::CreateMenuEventSink(IYDUnknown* owner) {
  // Out of memory gives the caller a null sink instead of an exception.
  return new (std::nothrow) CRevitImportMenu_EventSink(owner);
}

void CRevitImportMenu_EventSink::DoInterface() {
  InImportScope([] {
    // Held inside the lambda, so the pointer is gone before the scope ends. The operation's 0 or 1
    // is not looked at.
    YCOMPtr<IImportExportRevit> service = QueryHostInterface<IImportExportRevit>(IID_IImportExportRevit);
    if (service) service->Import();
  });
}

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kBatchMenu{
    1, 0, "CExtRevitBatchImportMenu", "menu_title", "CExtRevitBatchImportMenu", "menu_category",
    "CExtRevitBatchImportMenu", "menu_helptext", 24, 0, 0, ""};
}

CExtRevitBatchImportMenu::CExtRevitBatchImportMenu(CallBackBlock* block) : YDExtensionMenu(block, kBatchMenu) {}

const TXString& CExtRevitBatchImportMenu::GetUniversalName() {
  fUniversalName = TXString("RevitBatchImport");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtRevitBatchImportMenu::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CRevitBatchImportMenu_EventSink(owner);
}

// One scope spans the whole batch: the host is asked once, before it starts, and not again for
// each file.
void CRevitBatchImportMenu_EventSink::DoInterface() {
  InImportScope([] {
    YCOMPtr<IImportExportRevit> service = QueryHostInterface<IImportExportRevit>(IID_IImportExportRevit);
    if (service) service->BatchImport();
  });
}

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kExportMenu{1,  0, "CExtRevitExportMenu", "menu_title", "CExtRevitExportMenu",
                                                               "menu_category", "CExtRevitExportMenu", "menu_helptext", 25,
                                                               0,  0, ""};
}

CExtRevitExportMenu::CExtRevitExportMenu(CallBackBlock* block) : YDExtensionMenu(block, kExportMenu) {}

const TXString& CExtRevitExportMenu::GetUniversalName() {
  fUniversalName = TXString("RevitExport");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtRevitExportMenu::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CRevitExportMenu_EventSink(owner);
}

// Runs without asking MayStart. With no service the command does nothing.
void CRevitExportMenu_EventSink::DoInterface() {
  YCOMPtr<IImportExportRevit> service = QueryHostInterface<IImportExportRevit>(IID_IImportExportRevit);
  if (service) service->Export();
}

}  // namespace RevitImport
