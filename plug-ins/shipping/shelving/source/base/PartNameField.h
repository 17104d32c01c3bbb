// The name of the shown part in a furniture object's shape pane: a label and
// an edit field the pane adds, the name shown from the part-naming service
// while the user works in the field, and a typed name written back through
// that service. Without the services the field shows and writes nothing.
#pragma once

#include <cstdint>

#include "ObjectProviders.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/WidgetsProviderInterfaces.h"

namespace Shelving {

class PartNameField {
 public:
  // The widget kind of both widgets: a text field with its label.
  static constexpr uint32_t kWidgetKind = 4;

  PartNameField(int32_t editWidgetId, int32_t labelWidgetId) : fEditWidgetId(editWidgetId), fLabelWidgetId(labelWidgetId) {}

  // The label, then the edit field, both with the label text.
  void AddWidgets(YDFC::ExtensionSupport::IWidgetProvider* provider, const TXString& labelText) const;
  void DisableWidget(YDFC::ExtensionSupport::IWidgetProvider* provider, int32_t widgetId) const;
  void DisableLabel(YDFC::ExtensionSupport::IWidgetProvider* provider) const { DisableWidget(provider, fLabelWidgetId); }
  // The field is enabled only while the pane shows an object and enable is
  // set; while the user works in it, it shows the object's part name. Then
  // an edit waiting is committed.
  void Refresh(YDFC::ExtensionSupport::IWidgetProvider* provider, bool enable, KDObjectHandle object);
  // A change of the edit field is remembered; the event counts as handled
  // whatever widget it came from.
  bool OnWidgetChanged(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& handled);
  // Writes a remembered edit to the object's part while the user works in
  // the field; the edit is forgotten either way.
  void Commit(YDFC::ExtensionSupport::IWidgetProvider* provider, bool enable, KDObjectHandle object);

  int32_t EditWidgetId() const { return fEditWidgetId; }
  int32_t LabelWidgetId() const { return fLabelWidgetId; }
  const TXString& LastName() const { return fLastName; }
  bool Edited() const { return fEdited; }

 private:
  bool IsCurrent(YDFC::ExtensionSupport::IWidgetProvider* provider) const;

  int32_t fEditWidgetId;
  int32_t fLabelWidgetId;
  TXString fLastName;
  bool fEdited = false;
};

}  // namespace Shelving
