// Align Leader Lines: the settings kept in the document's record format and
// their dialog, the menu command that collects the objects and distributes
// them or hands them to the tool, and the tool whose two clicks draw the
// alignment line.
#pragma once

#include "TXString.h"
#include "alignleaderlines/LeaderLinesAligner.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/ui/YDCustomCtrl.h"
#include "ydfc/ui/YDCustomCtrlDC.h"
#include "ydfc/ui/YDDialog.h"

namespace AlignLeaderLines {

inline constexpr const char* kSettingsFormat = "HRX_AlignLeaderLines_Rec";
using YDFC::YDObjects::YDRecordFormatObj;

// The four settings from the record format; false (and the defaults) when
// the document has none.
bool ReadSettings(CLeaderLinesAligner& options);
bool ReadSettings(YDRecordFormatObj& format, CLeaderLinesAligner& options);
// The settings format by name, a null handle when the document has none.
YDRecordFormatObj OpenSettings();

// The dialog's preview: the picture with its label text, framed.
class CCustomControlImage : public YDFC::YDUI::YDCustomCtrl {
 public:
  // Painted over what the host draws for the control.
  explicit CCustomControlImage(TControlID id) : YDCustomCtrl(id, true) {}
  void ReservedHook6() override {}
  void OnPaint(YDFC::YDUI::YDCustomCtrlDC& dc) override;
};

class CDlgAlignLeaderLines : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kAlignShoulder = 6,
    kAlignLabel = 7,
    kMoveShoulder = 8,
    kDistribute0 = 10,
    kDistribute1 = 11,
    kDistribute2 = 12,
    kPreview = 13
  };

  void OnSetUpEvent() override;
  void OnInitializeContent() override {}
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  bool CreateDialogLayout() override;

  void GetAlignOptions(bool& alignShoulder, bool& alignLabel, bool& moveShoulder) const;
  int32_t GetVertDistributeOperation() const;
  void OnAlignShoulderPoints(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAlignLabelPoints(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fAlignShoulder = true;
  bool fAlignLabel = true;
  bool fMoveShoulder = true;
  bool fDistribute0 = false;
  bool fDistribute1 = false;
  bool fDistribute2 = false;
  CCustomControlImage fPreview{kPreview};
};

class CMenuAlignLeaderLines_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnExecute(); }
  void OnExecute();
};

class CExtMenuAlignLeaderLines : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuAlignLeaderLines(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CToolAlignLeaderLines_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  using YDTool_EventSink::YDTool_EventSink;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  // The host's own status and, once a point is down, its own feedback.
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  // Answers through the sink's result: the host's answer to its default
  // feedback, or the point count while no point is down.
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;

 private:
  CLeaderLinesAligner fAligner;
  // The settings format, looked up by name and never created here: a format
  // made by the tool alone would be empty, and the dialog, finding it, would
  // take it for the stored settings, neither reading nor keeping any.
  YDRecordFormatObj fSettings = OpenSettings();
};

class CExtToolAlignLeaderLines : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolAlignLeaderLines(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace AlignLeaderLines
