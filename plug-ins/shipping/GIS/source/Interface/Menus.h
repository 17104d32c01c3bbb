// The module's menu commands: the document's georeferencing
// ("DocEditGISSettings") and the shapefile import ("MenuImportShape"), both
// run through the GIS support service.
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Interface {

// Declares two pairs of menu classes, in which the extension describes a command to the host and
// creates the event sink that runs it. The sink's DoInterface simply forwards to OnMenuCommand,
// where the command's work is done.
class CMenuDocEditGIS_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnMenuCommand(); }
  void OnMenuCommand();
};

class CExtMenuDocEditGIS : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuDocEditGIS(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  // Backs the reference that GetUniversalName returns, so the text lives as long as the extension;
  // it is assigned again on each call.
  TXString fUniversalName;
};

}  // namespace Interface

namespace ImportExport {

class CMenuImportShape_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnMenuCommand(); }
  void OnMenuCommand();
};

class CExtMenuImportShape : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuImportShape(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace ImportExport
