// The module's object-update support: after edits of irrigation objects it
// keeps the network connected, runs the pending calculation at most once a
// second per document, stops it when a document closes, re-reads the
// document's settings, and converts parameter values into the document's
// irrigation units.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "ObjectUpdateSupport.h"
#include "TXString.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kUpdateSupportClass = YDIID::FromString("{E494E19E-15ED-413E-A554-AFA8693E1AB9}");

inline constexpr uint32_t kNotifyAfterEvent = 0x41465445;  // 'AFTE'
inline constexpr uint32_t kNotifyDocChange = 0x444F4343;   // 'DOCC'
inline constexpr uint32_t kNotifyDocClose = 0x44434C53;    // 'DCLS'
// The least time between two calculations of one document, in stamp units
// (17 to a host tick).
inline constexpr uint32_t kCalculationInterval = 1000;
inline constexpr uint32_t kStampsPerTick = 17;

class CUpdateSupportIrrigation : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  explicit CUpdateSupportIrrigation(CallBackBlock* block = nullptr);
  ~CUpdateSupportIrrigation() override;

  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnObjectEvent(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;

  // The value of a named object's parameter in the document's units; false
  // (value unchanged) for unknown objects and parameters without a unit.
  bool ConvertParamValue(double& value, KDObjectHandle object, const TXString& name) override;
  // The stamp of the last calculation of a document (0: none).
  uint32_t GetStamp(KDObjectHandle root) const;

 private:
  int16_t fTypes[6] = {};
  std::map<KDObjectHandle, uint32_t> fStamps;
  std::map<std::pair<KDObjectHandle, int32_t>, std::map<TXString, int32_t>> fConversions;
};

}  // namespace Irrigation::Extensions
