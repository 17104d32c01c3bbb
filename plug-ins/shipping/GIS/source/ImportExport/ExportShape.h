// The shapefile export: its menu command "ExportShape", which keeps the
// options for the life of its sink (seeded once from "ShapeExportSettings.xml"),
// and its dialog.
#pragma once

#include "Data/GISErrors.h"
#include "ImportExport/OGRDataExporter.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/ui/YDDialog.h"

namespace ImportExport {

namespace UI {

class CExportShapefileDialog : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kRecordFormat = 6,
    kClassesOnly = 7,
    kSelectClasses = 8,
    kLayersOnly = 9,
    kSelectLayers = 10,
    kSelectedOnly = 11,
    kGeographic = 13,
    kKeepProjection = 14,
    kWritePRJ = 15,
    kAdditionalData = 16,
  };
  explicit CExportShapefileDialog(const Data::ShapeExportOptions& options);
  void GetOptions(Data::ShapeExportOptions& out) const;

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  // Buttons 8 and 10: the class and layer check lists on the dialog's lists.
  void OnSelectClasses(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSelectLayers(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAdditionalData(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  void AddRecordFormats(KDObjectHandle container);

  bool fClassesOnly = false;
  bool fLayersOnly = false;
  bool fSelectedOnly = false;
  bool fRadio13 = false;
  bool fRadio14 = false;
  bool fWritePRJ = false;
  int16_t fRecordFormatChoice = 0;
  int32_t fRecordFormat = 0;
  std::vector<int32_t> fClasses;
  std::vector<int32_t> fLayers;
  std::vector<Data::AdditionalDataItem> fAdditionalData;
};

}  // namespace UI

class CMenuExportShape_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  bool IsMenuEnabled();
  // Two accounts name the enable test the menu sink runs for message 7: the
  // georeferencing's calls it IsMenuEnabled; the menu sink's own, which
  // owns the dispatch, IsItemEnabled. The sink's name holds, and the
  // command's own IsMenuEnabled answers through it.
  bool IsItemEnabled() override { return IsMenuEnabled(); }
  void DoInterface() override { OnMenuCommand(); }
  void OnMenuCommand();
  const Data::ShapeExportOptions& GetOptions() const { return fOptions; }

 private:
  void ReadPreset();

  bool fPresetRead = false;
  Data::ShapeExportOptions fOptions;
  ::Data::CGISErrorDispatcher fErrors;
};

class CExtMenuExportShape : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuExportShape(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace ImportExport
