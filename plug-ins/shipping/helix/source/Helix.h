// The helix object: a path-based parametric object whose host winds a helix
// or a flat spiral along its path (host request 3475), and the command that
// turns selected paths into helixes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

inline constexpr YDIID kHelixClass = YDIID::FromString("{16AA6755-0124-4372-B620-ADB3B28DDCB6}");
inline constexpr YDIID kHelixMenuClass = YDIID::FromString("{5B5DB4A9-50DD-48FA-BDE0-FA90DA2E16FF}");

// The curve request, as the host reads it. The host may rewrite the values
// behind the two pointers: the one of turns and pitch that follows from the
// other and the path.
struct HelixCurveRequest {  // 3475
  KDObjectHandle path = nullptr;
  KDObjectHandle result = nullptr;
  double startRadius = 0;
  double endRadius = 0;
  double startAngle = 0;  // radians
  double* pitch = nullptr;
  double* turns = nullptr;
  uint8_t pitchGiven = 0;
  uint8_t reverse = 0;
  uint8_t flatten = 0;
  uint8_t pad[5] = {};
};
static_assert(sizeof(HelixCurveRequest) == 64 && offsetof(HelixCurveRequest, result) == 8 &&
              offsetof(HelixCurveRequest, startRadius) == 16 && offsetof(HelixCurveRequest, endRadius) == 24 &&
              offsetof(HelixCurveRequest, startAngle) == 32 && offsetof(HelixCurveRequest, pitch) == 40 &&
              offsetof(HelixCurveRequest, turns) == 48 && offsetof(HelixCurveRequest, pitchGiven) == 56 &&
              offsetof(HelixCurveRequest, reverse) == 57 && offsetof(HelixCurveRequest, flatten) == 58);
inline constexpr int16_t kRequestHelixCurve = 3475;

// The host's curve for the record, or null; the host's own object, which the
// caller deletes when done.
KDObjectHandle RequestHelixCurve(HelixCurveRequest& request);

struct HelixParams {
  bool pitchMode = false;
  double pitch = 0;
  double turns = 0;
  double startRadius = 0;
  double endRadius = 0;
  double startAngle = 0;  // degrees
  bool reverse = false;
  bool flatten = false;
};
// The parameters of an object (and the palette's visibility of turns and
// pitch set to match); false when it has no parametric record.
bool ReadHelixParams(KDObjectHandle object, HelixParams& params);
// The recalculation of one object: 0, or -2 when nothing was built.
int32_t RecalculateHelix(KDObjectHandle object);

class CHelix : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CHelix(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// Its own dispatcher: no editing state.
class CHelix_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit CHelix_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override;
};

class CHelixMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CHelixMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CHelixMenuCommand_EventSink : public YCOMImpl<Yardlow::Extension::IMenuEventSink> {
 public:
  explicit CHelixMenuCommand_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  int32_t Event(Yardlow::Extension::MenuMessage* message) override;
};

// The dialog's record, one per run.
struct HelixDialogEnvironment {
  KDObjectHandle path = nullptr;
  int32_t dialog = 0;
  double pitch = 0;
  double turns = 0;
  double startRadius = 0;
  double endRadius = 0;
  double startAngle = 0;
  bool reverse = false;
  bool pitchMode = false;
  bool flatten = false;
};
// The dialog's handler (layout 12315).
void HelixDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);
