#include "calc/UpdateSupport.h"

#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/IrrigationUnits.h"
#include "data/ParamUnitKinds.h"
#include "network/GenerationUpdater.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"

namespace Irrigation::Extensions {

using namespace Yardlow::Extension;

namespace {

struct SWatchedKind {
  const char* name;
  const int16_t* alongKinds;
  const int16_t* endKinds;
};
constexpr int16_t kValveEndKinds[] = {539, 0};
constexpr int16_t kDripEndKinds[] = {540, 0};
const SWatchedKind kWatched[6] = {
    {"IrrigationPOC", kPointAlongKinds, kNoKinds},
    {"IrrigationOutlet", kPointAlongKinds, kNoKinds},
    {"IrrigationOutletDrip", kPipeAlongKinds, kDripEndKinds},
    {"IrrigationPipe", kPipeAlongKinds, kPipeEndKinds},
    {"IrrigationSysComps", kPointAlongKinds, kNoKinds},
    {"IrrigationValve", kPointAlongKinds, kValveEndKinds},
};

// Universal names (any case) to irrigation kinds, for the conversions.
int16_t KindOfName(const TXString& name) {
  static const std::map<TXString, int16_t> kKinds = [] {
    std::map<TXString, int16_t> m;
    const std::pair<const char*, int16_t> rows[] = {
        {"IrrigationOutlet", 533}, {"IrrigationOutletDrip", 539}, {"IrrigationPipe", 534},
        {"IrrigationPOC", 531},    {"IrrigationSysComps", 535},   {"IrrigationDesignZone", 536},
        {"IrrigationValve", 540},
    };
    for (const auto& [n, k] : rows) {
      TXString key(n);
      key.MakeUpper();
      m[key] = k;
    }
    return m;
  }();
  TXString key = name;
  key.MakeUpper();
  auto it = kKinds.find(key);
  return it == kKinds.end() ? 0 : it->second;
}

// Change kinds beyond the host header's: a move of objects carried along
// (data: the transformation of the move), links to be made again (after the host re-created
// objects), a reversal of a line object's direction, and a line object
// generated from others (data: SGenerationDetails).
constexpr int32_t kChangeMovedWith = 2;
constexpr int32_t kChangeRelink = 14;
constexpr int32_t kChangeReversed = 20;
constexpr int32_t kChangeGenerated = 21;
// The first detail byte of a reshape that regenerated the object.
constexpr uint8_t kReshapeRegenerated = 2;

TXString Folded(const TXString& name) {
  TXString key = name;
  key.MakeUpper();
  return key;
}

}  // namespace

CUpdateSupportIrrigation::CUpdateSupportIrrigation(CallBackBlock*) {}
CUpdateSupportIrrigation::~CUpdateSupportIrrigation() = default;

int32_t CUpdateSupportIrrigation::Init(IObjUpdateSupportInit* context) {
  if (!context) return 0;
  for (uint32_t code : {kNotifyAfterEvent, kNotifyDocChange, kNotifyDocClose}) context->WatchNotification(code);
  for (size_t i = 0; i < 6; ++i) {
    const TXString name(kWatched[i].name);
    fTypes[i] = context->WatchParametric(name);
    fTypes[i] = context->WatchParametricChanges(name);
  }
  return 0;
}

void CUpdateSupportIrrigation::OnObjectChange(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (!context) return;
  const int16_t type = context->GetObjectType();
  KDObjectHandle object = context->GetObject();
  const SWatchedKind* kind = nullptr;
  for (size_t i = 0; i < 6 && !kind; ++i)
    if (fTypes[i] == type) kind = &kWatched[i];
  if (!kind || !object) return;
  switch (change.kind) {
    case kObjChangeMoved:
    case kChangeMovedWith: {
      // Both carry the transformation applied; its offset is the shift.
      double shift[3] = {0, 0, 0};
      if (change.data)
        std::memcpy(shift, static_cast<const uint8_t*>(change.data) + ObjUpdateTransform::kOffsetAt, sizeof shift);
      const bool moved = change.data && YDFC::Math::YDPoint3D(shift[0], shift[1], shift[2])
                                            .IsNear(YDFC::Math::YDPoint3D(0, 0, 0), 1e-7) == false;
      // The updater's UpdateNetwork is what this support calls updating the
      // connected objects (UpdateConnectedObjects); the updater's name holds.
      CConnectedObjUpdater(object).UpdateNetwork(kind->alongKinds, kind->endKinds, moved);
      break;
    }
    case kObjChangeReshaped:
      // Its neighbours' ends follow the regenerated object's ends.
      if (change.data && *static_cast<const uint8_t*>(change.data) == kReshapeRegenerated)
        CConnectedObjUpdater(object).UpdateNetwork(kind->alongKinds, kind->endKinds, false);
      break;
    // Two rules disagree here: the connected-object updater's own rule
    // detaches the object from its unselected neighbours on event 14, while
    // the irrigation update support (`CUpdateSupportIrrigation`, which owns
    // the reactions to the host's change events) re-establishes its links.
    // The update support owns the reaction, so its rule holds.
    case kChangeRelink: CConnectedObjUpdater(object).RelinkConnections(); break;
    // The updater's ReverseDirection reverses the connections
    // (ReverseConnections); the updater's name holds.
    case kChangeReversed: CConnectedObjUpdater(object).ReverseDirection(); break;
    case kChangeGenerated:
      CConnectedObjGenerationUpdater(object).LinkGeneratedObjects(
          static_cast<const SGenerationDetails*>(change.data));
      break;
    default: break;
  }
}

// An undo or redo may bring back other irrigation settings with the
// document's data: the units service reads them again.
void CUpdateSupportIrrigation::OnObjectEvent(IObjUpdateSupportContext*, const ObjUpdateChange& change) {
  if (change.kind != kObjChangeRestored) return;
  Data::CUnitsServiceRef service;
  if (service) service->ReloadDocumentSettings();
}

void CUpdateSupportIrrigation::OnNotification(IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  if (code == kNotifyAfterEvent) {
    KDObjectHandle root = gSDK->GetDrawingHeader();
    if (!root) return;
    // One calculation per interval per document at most; the unsigned
    // difference survives a wrap of the counter.
    const uint32_t now = uint32_t(kStampsPerTick * uint32_t(gSDK->GetTickCount()));
    auto [entry, made] = fStamps.emplace(root, 0u);
    if (!made && entry->second != 0 && now - entry->second < kCalculationInterval) return;
    Tools::RunPendingCalculation();
    entry->second = now;
  } else if (code == kNotifyDocClose || code == kNotifyDocChange) {
    Tools::CancelCalculation();
  }
}

uint32_t CUpdateSupportIrrigation::GetStamp(KDObjectHandle root) const {
  auto it = fStamps.find(root);
  return it == fStamps.end() ? 0 : it->second;
}

bool CUpdateSupportIrrigation::ConvertParamValue(double& value, KDObjectHandle object, const TXString& name) {
  const std::pair<KDObjectHandle, int32_t> key{gSDK->GetDrawingHeader(), gSDK->GetObjectInternalIndex(object)};
  auto cached = fConversions.find(key);
  if (cached == fConversions.end()) {
    TXString objectName;
    gSDK->GetObjectName(object, objectName);
    const int16_t kind = KindOfName(objectName);
    if (!kind) return false;
    std::map<TXString, int32_t> units;
    // The units service's parameter unit table (GetParamUnitTable) is its
    // GetParamUnitKindTable; the service's name holds.
    for (const auto& [param, unit] : Data::GetParamUnitKindTable())
      if (param.first == kind) units[Folded(param.second)] = unit;
    cached = fConversions.emplace(key, std::move(units)).first;
  }
  auto unit = cached->second.find(Folded(name));
  if (unit == cached->second.end()) return false;
  Data::CUnitsServiceRef service;
  if (!service) return false;
  // ConvertToUnit is the units service's ToUnit (by kind).
  value = service->ConvertToUnit(unit->second, value);
  return true;
}

}  // namespace Irrigation::Extensions
