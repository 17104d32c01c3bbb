// The "Wallfit" menu command, its event sink and the remembered choices of
// its dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Wallfit {

inline constexpr YDIID kWallfitClass = YDIID::FromString("{BE3E23E9-E19E-423F-B242-45BA79FB1A73}");

struct FitChoice {
  TXString name;
  KDObjectHandle handle = nullptr;
};

// The dialog's choices, remembered by the sink from one run to the next.
struct FitSettings {
  int32_t dialogID = 0;
  bool fitTop = false;
  KDObjectHandle topLayer = nullptr;
  TXString topLayerName;
  bool fitBottom = false;
  bool useSiteModel = false;
  KDObjectHandle bottomLayer = nullptr;
  TXString bottomLayerName;
  double topOffset = 0;
  double segmentLength = 0;
  int32_t referenceLine = 0;
  std::vector<FitChoice> candidates, choices, topChoices, bottomChoices;

  // The ten remembered fields; the lists stay empty.
  FitSettings& CopyRemembered(const FitSettings& s);
};

// 500 (millimetres) in metric documents, 18 inches in imperial ones, rounded
// to a half unit of the document.
double DefaultSegmentLength();

void FitDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);

class CWallfitMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CWallfitMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CWallfitMenuCommand_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CWallfitMenuCommand_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override;
  const FitSettings& Settings() const { return fSettings; }

 private:
  FitSettings fSettings;
};

}  // namespace Wallfit
