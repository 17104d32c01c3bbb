// Moves the selection so that the centre of its bounds lands on a
// geographic position, or on the point at a bearing and distance from where
// it is, through the active layer's georeferencing.
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/ui/YDDialog.h"

namespace MoveGeographic {

// mode 0: latitude and longitude; 1: bearing (degrees from north) and
// distance (millimetres).
struct SMoveTarget {
  int32_t mode = 0;
  double a = 0;
  double b = 0;
};

class CMoveGeographicDlg : public YDFC::YDUI::YDDialog {
 public:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  SMoveTarget GetResult() const;

 private:
  bool fByCoordinates = true;
  bool fByBearing = false;
  double fLatitude = 0;
  double fLongitude = 0;
  double fBearing = 0;
  double fDistance = 0;
};

class CMenuMoveGeogr_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtMenuMoveGeogr : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuMoveGeogr(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace MoveGeographic
