// The Revit module's script functions.
#include "revitimport/RevitScriptFunctions.h"

#include <cstring>
#include <new>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IImportExportRevit.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitService.h"

namespace RevitImport {

using namespace YDFC::ExtensionSupport;

namespace {
// Serves the module's script calls and, beside them, makes and deletes its import/export service.
// The library object hands a routine set to its event sink, and Execute then picks the work by a
// function's place in the table. The import asks the host for the service instead of making one,
// as the menu commands do.
constexpr int16_t kStringIn = 22;  // kArgText
constexpr int16_t kAfterImportRequest = 20016;
#define NO_PARAM {nullptr, 1}
#define REST10 NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM
}  // namespace

const SFunctionDef kRevitFunctions[3] = {
    {"ImportRevit", "ImportExport", "Import RVT and RFA files", 2200, 0, 0, {{"fileName", kStringIn}, REST10}},
    {"InitRevitServices", "ImportExport", "Init RevitImport services for Import and Export", 2200, 0, 0,
     {NO_PARAM, REST10}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {NO_PARAM, REST10}},
};

#undef NO_PARAM
#undef REST10

CExtRevitImpInit::CExtRevitImpInit(CallBackBlock* block)
    : YDExtensionYSFunctions(block, kRevitFunctions), fUniversalName("RevitImpYSFunc") {
  CRevitServices::Start();
}

CExtRevitImpInit::~CExtRevitImpInit() { CRevitServices::Stop(); }

Yardlow::Extension::IYSFunctionsEventSink* CExtRevitImpInit::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtRevitImpInit::RegisterRoutines() {
  // The cast gives null for a missing sink or one of another class; no routines are registered
  // then.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    if (auto* routines = new (std::nothrow) CRevitImportRoutines) sink->AddRoutines(routines, false);
}

void CRevitImportRoutines::Execute(int32_t index, YDPluginLibraryArgTable& table) {
  // Index 0 runs the import; index 1 is in range but has another name, so nothing happens. The
  // range is tested first because the closing row's name is null, which strcmp must not be given.
  if (index >= 0 && index < 2 && std::strcmp(kRevitFunctions[index].name, "ImportRevit") == 0) ImportRevit(table);
}

int32_t CRevitImportRoutines::RegisterProviders(void* moduleInfo) {
  RegisterProvider(Yardlow::Filing::IID_IImportExportRevit, moduleInfo, true);
  return 0;
}

void CRevitImportRoutines::CreateProvider(const YDIID& classID, IYDUnknown** out) {
  // Another id leaves out untouched; a failed allocation sets it to null.
  if (out && classID == Yardlow::Filing::IID_IImportExportRevit)
    *out = new (std::nothrow) CImportExportRevitImpl(gHostCallBack);
}

void CRevitImportRoutines::ReleaseProvider(const YDIID& classID, IYDUnknown* provider) {
  if (provider && classID == Yardlow::Filing::IID_IImportExportRevit) delete provider;
}

void CRevitImportRoutines::ImportRevit(YDPluginLibraryArgTable& table) {
  using namespace Yardlow::Filing;
  // A text argument (type 22), not a string one: read from its record.
  auto* record = table.GetArgument(0).GetRecord();
  // A missing record or one of another type gives an empty path, and the import still goes ahead
  // with it.
  TXString path = record && record->type == kStringIn ? record->text : TXString();
  InImportScope([&path] {
    if (YCOMPtr<IImportExportRevit> service = QueryHostInterface<IImportExportRevit>(IID_IImportExportRevit)) {
      if (YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier)) {
        // A path the identifier refuses reaches the importer all the same,
        // which tells the user.
        file->Set(path);
        service->ImportFile(file.Get());
      }
    }
    // Sent whatever came of the import, even when the service or the identifier was missing.
    if (gSDK) gSDK->HostRequest(kAfterImportRequest, nullptr, nullptr);
  });
}

}  // namespace RevitImport
