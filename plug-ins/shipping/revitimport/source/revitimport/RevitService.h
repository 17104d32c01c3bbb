// The import/export service and the menu command "RevitImport".
#pragma once

#include <functional>

#include "IImportExportRevit.h"
#include "IYDUnknown.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace RevitImport {

// The kind of import the host's import scope is asked about.
inline constexpr int32_t kImportScopeKind = 94;
// Runs an import inside the host's import scope (MayStart, Begin, End);
// nothing runs when the scope does not let it start.
void InImportScope(const std::function<void()>& run);

// Counts its references itself, plainly: every call arrives on the host's
// thread, and the host or the routine set deletes it, never Release.
class CImportExportRevitImpl : public Yardlow::Filing::IImportExportRevit {
 public:
  uint32_t AddRef() override { return uint32_t(++fRefCount); }
  uint32_t Release() override {
    if (fRefCount > 0) --fRefCount;
    return uint32_t(fRefCount);
  }
  int32_t GetRefCount() const { return fRefCount; }
  // Calls "InitRevitServices", so that the host creates the module's script
  // library, which starts the kit.
  explicit CImportExportRevitImpl(CallBackBlock* block);
  int32_t ImportFile(Yardlow::Filing::IFileIdentifier* file) override;
  int32_t Import() override;
  // The batch import with its dialogs: the choices, the run, its log and counts.
  int32_t BatchImport() override;
  int32_t ImportFileWithOptions(Yardlow::Filing::IFileIdentifier* file,
                                const Yardlow::Filing::SImportRevitFlags* flags) override;
  int32_t BatchImportWithOptions(const Yardlow::Filing::SBatchImportParams* options,
                                 Yardlow::Filing::SBatchImportResult* result) override;
  int32_t ExportToFile(Yardlow::Filing::IFileIdentifier* file) override;
  int32_t Export() override;

 private:
  int32_t fRefCount = 0;
  CallBackBlock* fCallBack;
};

class CRevitImportMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtRevitImportMenu : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtRevitImportMenu(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CRevitBatchImportMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtRevitBatchImportMenu : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtRevitBatchImportMenu(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CRevitExportMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtRevitExportMenu : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtRevitExportMenu(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace RevitImport
