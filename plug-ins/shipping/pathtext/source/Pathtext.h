// The pathtext plug-in's two classes: the object (Pathtext.cpp) and the
// command that makes one of a selected path and text (PathtextCommand.cpp).
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"

inline constexpr YDIID kPathtextMenuClass = YDIID::FromString("{DBAAEA3E-1B8A-441B-AFD5-4E1455F75492}");

class CPathtextMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CPathtextMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CPathtextMenuCommand_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CPathtextMenuCommand_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override;
};

// The dialog's record, one per run.
struct PathtextCommandEnvironment {
  KDObjectHandle path = nullptr;
  KDObjectHandle text = nullptr;
  int16_t pathCount = 0;
  int16_t textCount = 0;
  int16_t scaling = 0;  // 0, 2 or 3
  int16_t output = 0;   // 0 curves, 1 surfaces, 2 extrusions
  double height = 0;
  uint8_t spareFlag = 0;
  uint8_t abovePath = 0;
  uint8_t rejected = 0;
  int32_t dialog = 0;
};

// The dialog's handler (layout 11000).
void PathtextDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);
// The text fits on the curve: its width is at most the curve's length from
// its first knot to its last (a path-capable parametric curve is measured
// by its curve member). Shows the too-long message when it does not fit.
bool TextFitsCurve(KDObjectHandle curve, KDObjectHandle text);
