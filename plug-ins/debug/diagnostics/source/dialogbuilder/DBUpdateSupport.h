// The selection guard of layout layers: links never stay selected together
// with other objects, and a single selected link hands the selection over
// to the control it starts from.
#pragma once

#include "ObjectUpdateSupport.h"

namespace DialogBuilder {

inline constexpr YDIID kDBUpdateSupportClass = YDIID::FromString("{B0480954-47E6-451D-A17A-15148BC664A7}");

class CDBUpdateSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  static constexpr uint32_t kSelectionChanged = 0x53454C43;  // 'SELC'

  explicit CDBUpdateSupport(CallBackBlock* = nullptr) {}
  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;

  // The correction of the active layer's selection.
  static void GuardSelection();
};

}  // namespace DialogBuilder
