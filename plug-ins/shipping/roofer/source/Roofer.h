// The "Roofer" menu command: a roof from the selected walls or from one
// planar outline, its settings confirmed in the create-roof dialog and its
// accessories in the accessory dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "HostWalls.h"
#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Roofer {

inline constexpr YDIID kRooferClass = YDIID::FromString("{0C3754FD-1EFA-4BC4-A3A9-077859DC813D}");

// The accessory switches and values, in the order the dialog data keeps
// them: attic, fascia B, fascia A, a fourth value (always 0), soffit A and B.
struct RoofAccessories {
  uint8_t attic = 0, soffit = 0, fascia = 0;
  double atticValue = 0, fasciaB = 0, fasciaA = 0, fourth = 0, soffitA = 0, soffitB = 0;
};

// The settings block of the dialog data (settings fields 9 to 17).
struct RoofSettingsBlock {
  double bearing = -1;
  double thickness = 0;
  int16_t miterStyle = 3;
  double firstMiter = 0, secondMiter = 0;
  RoofAccessories accessories;
  uint8_t writeSlopeRatio = 1;
  double ratioFirst = 0, ratioSecond = 0;
};

struct CreateRoofSettings {
  double upperHeight = -1;
  RoofEdgeRecord edge;  // fields 2 to 8: the vertex, slope, run, lower height, two 16-bit values, two doubles
  RoofSettingsBlock block;
  TXString layerName;
  KDObjectHandle layer = nullptr;
  uint8_t directMiter = 1;
  int32_t computedQuantity = 2;
  int32_t classIndex = 0;

  // The initial values: the run 300 in metric documents (host variable 173
  // set), 304.8 otherwise; the lower height -1 until first used.
  static CreateRoofSettings Initial();
};

// What the dialog hands back besides the settings.
struct RoofDialogOutputs {
  int32_t styleIndex = 0;
  int16_t holeCut = 1;
  bool keepSources = true;
};

// The create-roof dialog (layout 14000) on the settings: true on OK, with
// the settings written back.
bool RunCreateRoofDialog(CreateRoofSettings& settings, RoofDialogOutputs& outputs);

// The dialog's working copy.
struct CreateRoofDialogData {
  TXString layerName;
  RoofSettingsBlock block;
  RoofEdgeRecord edge;
  double upperHeight = 0;
  uint8_t computedFromFirst = 0;
  int32_t computedQuantity = 2;
  uint8_t settingUp = 0;
  uint8_t keepSources = 1;
  int32_t classIndex = 0;
  int32_t styleIndex = 0;
  int16_t holeCut = 1;
  int32_t layerEntry = 0;
  // The roof styles shown in pop-up 54 (a reference for the dialog's run).
  Yardlow::IResourceManagerContent* styles = nullptr;
};

// The miter picture of a style (1 to 4); empty for any other.
const char* MiterImage(int16_t style);
// The bearing of the roof over the first selected wall: the wall's width,
// and the components of the roof style above the one the bearing is
// measured from, across the slope. 0 when no wall is selected first.
double BearingEstimate(const CreateRoofDialogData& data);

// The accessory dialogs and the defaults they derive from the thickness and
// the slope: fascia B t/2, fascia A 0.3 t, soffit B 1.2 t / sin(slope) where 0.
void ApplyAccessoryDefaults(CreateRoofDialogData& data);
void RunAccessoriesDialog(CreateRoofDialogData& data);
// The picture of the fascia dialog for a miter style, null for none.
const char* FasciaImage(int16_t miterStyle, double secondMiter);

// Heights, angle and run by the computed quantity, then the miter; false
// when the angle is outside 0 to 85 (not included).
bool ComputeSlope(CreateRoofDialogData& data);

// The vertex merge of an outline polygon, in the polygon itself: one walk in
// which each vertex whose successor (the last one's is the first) lies closer
// than the distance loses that successor; then the polygon is closed, and a
// last vertex on the first is deleted and the polygon closed again.
void MergeCloseVertices(KDObjectHandle poly, double distance);

class CRoofStubMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CRoofStubMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CRoofStubMenuCommand_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CRoofStubMenuCommand_EventSink(IYDUnknown* owner);
  void DoInterface() override;
  CreateRoofSettings* GetSettings() { return &fSettings; }
  void SetSettings(const CreateRoofSettings* settings) {
    fSettings = settings ? *settings : CreateRoofSettings::Initial();
  }

 private:
  CreateRoofSettings fSettings;
};

}  // namespace Roofer
