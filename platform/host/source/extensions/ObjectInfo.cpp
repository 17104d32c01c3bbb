// The object-info palette of a parametric object as the scripted user sees
// it: the widgets its extension set up for the object's kind, prepared for
// the object, and the palette's buttons pressed.
#include <set>
#include <sstream>

#include "IExtendedProps.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/ParameterStates.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using Yardlow::Extension::OnObjectWidgetPrepCall;
using Yardlow::Extension::ParametricUIButtonHitMessage;

KDObjectHandle Labelled(Session& s, const std::string& label) { return LabelledObject(s, label); }

int32_t CodeRefOf(Host& host, KDObjectHandle object) {
  void* out = nullptr;
  if (host.Query(IID_IExtendedProps, &out) != 0 || !out) return 0;
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  if (props->GetCodeRefID(object, codeRef) != 0) codeRef = 0;
  props->Release();
  return codeRef;
}

// object-info <object>: the kind's widgets (set up by the extension the first
// time, as the host does once per kind), prepared for the object; one line a
// widget with its kind, label or parameter, indent and shown state.
int CmdObjectInfo(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 1 ? Labelled(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: object-info <object>");
    return 1;
  }
  const int32_t codeRef = CodeRefOf(s.host, object);
  WidgetList* list = codeRef ? WidgetListOf(s.host, codeRef) : nullptr;
  if (!list) {
    s.Fail("object-info: " + args[0] + " is no parametric object");
    return 1;
  }
  Extensions& extensions = Extensions::Of(s.host);
  // The kind was set up before its first regeneration; the first look at
  // it (or any look while it has no widgets) says how that went.
  std::set<int32_t>& shown = PartStateOf<std::set<int32_t>>(s.host, "object-info.kinds-shown");
  if (list->Widgets().empty() || !shown.count(codeRef)) {
    shown.insert(codeRef);
    const int32_t answer = extensions.InitKindProperties(object);
    s.out << "object-info " << args[0] << " set up: " << answer << "\n";
  }
  OnObjectWidgetPrepCall prep(41, object);
  prep.fWidgetProvider = list;
  extensions.SendParametric(object, prep);
  const ObjectId id = Document::IdOf(object);
  for (const auto& w : list->Widgets()) {
    // A parameter switched off for the object cannot be edited either.
    // The record's first flag byte shows the widget, the second enables it.
    const bool enabled = w->record.flag2 && (w->kind != kWidgetKindParam || w->name.empty() ||
                                             ParameterEnabled(s.host.Doc(), id, w->name));
    s.out << "widget " << w->id << " kind " << w->kind << " \"" << ToUtf8(w->text) << "\""
          << (w->name.empty() ? "" : " for \"" + ToUtf8(w->name) + "\"") << " level " << w->record.level
          << (w->record.flag1 ? " shown" : " hidden") << (enabled ? "" : " disabled") << "\n";
    WriteChoices(s.out, *w);
  }
  return 0;
}

// popup <object> <widget id> <choice>: a choice of an object-info pop-up
// chosen: its parameter takes the choice's text, the object hears of the
// change (state 3 with the widget's number) and is recalculated.
int CmdPopup(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 3 ? Labelled(s, args[0]) : nullptr;
  int32_t id = 0;
  if (!object || !ParseInteger(args[1], id)) {
    s.Fail("usage: popup <object> <widget id> <choice>");
    return 1;
  }
  const int32_t codeRef = CodeRefOf(s.host, object);
  WidgetList* list = codeRef ? WidgetListOf(s.host, codeRef) : nullptr;
  HostWidget* w = list ? list->Find(uint32_t(id)) : nullptr;
  const auto* popup = w ? dynamic_cast<const WidgetPopupData*>(w->data.get()) : nullptr;
  if (!popup || w->name.empty()) {
    s.Fail("popup: " + args[1] + " is no pop-up of a parameter of " + args[0]);
    return 1;
  }
  bool offered = false;
  for (const auto& [key, text] : popup->choices) offered = offered || ToUtf8(text) == args[2];
  if (!offered) {
    s.Fail("popup: \"" + args[2] + "\" is not offered by widget " + args[1]);
    return 1;
  }
  if (!SetSessionParameter(s, object, ToUtf8(w->name), args[2])) return 1;
  Yardlow::Extension::ObjectState changed(44, object);
  changed.fState = 3;
  int32_t number = id;
  changed.fData = &number;
  Extensions& extensions = Extensions::Of(s.host);
  extensions.SendParametric(object, changed);
  extensions.Recalculate(object);
  s.out << "popup " << args[0] << " " << id << " = " << args[2] << "\n";
  return 0;
}

// button <object> <widget id>: the object-info palette's button pressed.
int CmdButton(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 2 ? Labelled(s, args[0]) : nullptr;
  int32_t id = 0;
  if (!object || !ParseInteger(args[1], id)) {
    s.Fail("usage: button <object> <widget id>");
    return 1;
  }
  ParametricUIButtonHitMessage hit(35, object);
  hit.fButtonID = id;
  const int32_t answer = Extensions::Of(s.host).SendParametric(object, hit);
  s.out << "button " << args[0] << " " << id << " answered " << answer << "\n";
  return 0;
}

SessionCommand objectInfoCmd("object-info", "object-info <object>  the object-info widgets, prepared for the object",
                             &CmdObjectInfo);
SessionCommand popupCmd("popup", "popup <object> <widget id> <choice>  chooses an object-info pop-up's choice",
                        &CmdPopup);
SessionCommand buttonCmd("button", "button <object> <widget id>  presses an object-info button", &CmdButton);

}  // namespace
}  // namespace ydhost
