// The path extrusion object: a path-based parametric object whose host sweeps
// every profile of its profile group along its path (host request 3474); the
// command that builds one from the selection, its options dialog and its
// shape pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ObjectProviders.h"
#include "ydfc/memory/MMHandles.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "CurveRequests.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

inline constexpr YDIID kPathextrudeClass = YDIID::FromString("{9589EE76-436F-4906-BF32-FCA615DB2432}");
inline constexpr YDIID kPathextrudeMenuClass = YDIID::FromString("{BC678CC0-D41D-4A9D-8237-186E5BF521C7}");

// The host request records, as the host reads them (3470 in CurveRequests.h).
struct ScalingAllowedRequest {  // 3476
  KDObjectHandle curve = nullptr;
  uint8_t answer = 0;
  uint8_t pad[7] = {};
};
struct SweepRequest {  // 3474
  KDObjectHandle path = nullptr;
  KDObjectHandle profile = nullptr;
  KDObjectHandle result = nullptr;
  uint8_t exponential = 0;
  uint8_t pad1[7] = {};
  double factor = 1;
  uint8_t lockProfilePlane = 0;
  uint8_t fixProfile = 0;
  uint8_t pad2[6] = {};
};
static_assert(sizeof(ScalingAllowedRequest) == 16 && offsetof(ScalingAllowedRequest, answer) == 8);
static_assert(sizeof(SweepRequest) == 48 && offsetof(SweepRequest, profile) == 8 &&
              offsetof(SweepRequest, result) == 16 && offsetof(SweepRequest, exponential) == 24 &&
              offsetof(SweepRequest, factor) == 32 && offsetof(SweepRequest, lockProfilePlane) == 40 &&
              offsetof(SweepRequest, fixProfile) == 41);
inline constexpr int16_t kRequestSweep = 3474;
inline constexpr int16_t kRequestScalingAllowed = 3476;

struct PathextrudeParams {
  bool exponential = false;
  double factor = 1.0;
  bool lockProfilePlane = false;
  bool fixProfile = false;
};

// The object's parametric record and its format; false when it has none.
bool FindParametricRecord(KDObjectHandle object, KDObjectHandle& record, KDObjectHandle& format);
PathextrudeParams ReadPathextrudeParams(KDObjectHandle object);
void WritePathextrudeParams(KDObjectHandle object, const PathextrudeParams& params);

// A duplicate the caller owns of the host's curve of the object; null (and
// the conversion alert) when the host makes none.
KDObjectHandle ConvertToPathCurve(KDObjectHandle object);
// Whether the profile may be scaled along the path; a path that cannot be
// converted answers the last answer given.
bool ScalingAllowedForPath(KDObjectHandle path);
KDObjectHandle BuildPathExtrusion(KDObjectHandle path, KDObjectHandle profile, const PathextrudeParams& params);
// The module-wide last scaling answer (for tests).
bool LastScalingAnswer();

class CPathextrude : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CPathextrude(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 2; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

class CPathextrude_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CPathextrude_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnPreferences() override { return 0; }
  int32_t OnInitProperties(int32_t id) override;
};

class CPathextrudeShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CPathextrudeShapePane(IYDUnknown* owner) : YCOMImpl(owner) {}
  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t* activation) override;
  void Deactivate() override { fObject = nullptr; }
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;

 private:
  KDObjectHandle fObject = nullptr;
  uint8_t fActivation[4] = {};
  int16_t fActivationWord = 0;
};

class CPathextrudeMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CPathextrudeMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CPathextrudeMenuCommand_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CPathextrudeMenuCommand_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override { DoCommand(); }
  void DoCommand();
};

// The command's state, shared by the selection filter and the dialog. The
// accepted objects, in the order the host's traversal visits them, are kept
// in storage of the host's memory partition.
struct PathextrudeCommandState {
  std::vector<KDObjectHandle, YDFC::Memory::MMAllocator<KDObjectHandle>> selection;
  KDObjectHandle chosenPath = nullptr;
  KDObjectHandle candidate = nullptr;
  int16_t candidateIndex = 0;
  int32_t otherPlaneCount = 0;
  int32_t screenPlaneCount = 0;
  bool rejected = false;
  std::vector<KDObjectHandle> rejectedObjects;
  bool exponential = false;
  double scaleFactor = 1.0;
  double shapeFactor = 0.0;
  bool lockProfilePlane = false;
  bool fixProfile = false;
  int32_t dialog = 0;
};

// The dialog's handler (layout 129).
void PathextrudeDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);
