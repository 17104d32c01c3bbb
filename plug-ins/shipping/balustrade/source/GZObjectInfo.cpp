/*
 * Fills the railing's object-info palette once per object type and later shows or hides its
 * widgets to suit one railing's settings. Setup turns a static table into widgets, all of them
 * visible; each preparation passes a second table of ids through a rule function and writes the
 * answers to the host's widgets. The ids tie both tables to the rule's switch, so a new
 * conditional widget needs an entry in all three.
 */
#include "GZObjectInfo.h"

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxhostsignals.h"
#include "kx/kxstringfiles.h"
#include "ydfc/tools/WidgetsProvider.h"

using YDFC::ExtensionSupport::CWidgetsEditProvider;

namespace {

// A label (kind 12 a button, 100 a heading) with a text of the palette's
// string list, or a parameter's widget; in the palette's order.
struct WidgetRow {
  uint32_t id;
  uint32_t kind;       // 0: the parameter's own widget
  int16_t text;        // string of list 11000, 0 for none
  const char* parameter;
};

constexpr WidgetRow kWidgets[] = {
    {16, 12, 2, nullptr},
    {1, 0, 0, "Component"},
    {2, 0, 0, "Height Point 1"},
    {3, 0, 0, "Height Point 2"},
    {17, 100, 3, nullptr},
    {5, 0, 0, "Top Rail"},
    {4, 0, 0, "Height Rail"},
    {6, 0, 0, "Top Rail ends at Posts"},
    {18, 100, 4, nullptr},
    {7, 0, 0, "Height Posts"},
    {8, 0, 0, "Show Posts in 2D"},
    {9, 0, 0, "Show Posts Excess End in 2D"},
    {10, 0, 0, "Show Hangings in 2D"},
    {11, 0, 0, "Show Hangings Excess End in 2D"},
    {19, 12, 5, nullptr},
    {20, 100, 6, nullptr},
    {12, 0, 0, "Frame Bars"},
    {21, 100, 0, nullptr},
    {13, 0, 0, "Vertices"},
    {14, 0, 0, "Perim"},
    {15, 0, 0, "Area"},
};

// The widgets whose shown state depends on the settings.
constexpr uint32_t kRuledWidgets[] = {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20};

// A non-null answer carries a reference that the caller must release.
IExtendedProps* QueryProps() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0) return nullptr;
  return static_cast<IExtendedProps*>(out);
}

void AddWidgets(IExtendedProps* props, int32_t objectType) {
  CWidgetsEditProvider widgets(props, objectType, 0);
  for (const WidgetRow& row : kWidgets) {
    CWidgetsEditProvider::CWidget w;
    // The parameter name, not the kind, picks the branch; a parameter row's kind and text go
    // unread.
    if (row.parameter) {
      w = widgets.AddParamWidget(row.id, TXString(row.parameter));
      w.SetLevel(1);
    } else {
      TXString text;
      if (row.text) kx_get_string_ids(gHostCallBack, text, kGZObjectInfoStrings, row.text);
      w = widgets.AddWidget(row.id, row.kind, text);
    }
    // Added enabled and shown; preparation hides what a railing lacks.
    w.SetEnabled(true).SetVisible(true);
  }
}

}  // namespace

int32_t gz_init_object_info(int32_t objectType) {
  // Without this interface the type can still be accepted and answer 0, but it gets no widgets.
  IExtendedProps* props = QueryProps();
  if (props) props->SetObjectTypePropertyChar(objectType, 81, 2);
  kxerror error;
  kx_set_object_property_boolean20(error, objectType, true);
  // Stops at the first refusal. Acceptance implies gSDK is set, which the later unguarded call
  // relies on.
  const bool accepted =
      gSDK && gSDK->SetObjectTypeProperty(objectType, 8, true) && gSDK->SetObjectTypePropertyChar(objectType, 3, 3);
  int32_t answer = -2;
  if (accepted) {
    if (props) {
      props->SetObjectTypeProperty(objectType, 8, true);
      props->SetObjectTypePropertyChar(objectType, 11, 2);
      AddWidgets(props, objectType);
      props->SetObjectTypeProperty(objectType, 12, true);
    }
    const int16_t one = 1;
    if (gSDK) gSDK->SetHostVariable(590, &one);
    if (props) props->SetObjectTypeProperty(objectType, 18, true);
    gSDK->SetObjectTypeProperty(objectType, 7, true);
    answer = 0;
  }
  if (props) props->Release();
  return answer;
}

bool gz_widget_shown(const gelaender_zaun& s, uint32_t id, bool pathClosed) {
  const bool posts = s.m_pop_pfosten_groubbox == 2;
  const bool walls = s.m_pop_pfosten_groubbox == 3;
  switch (id) {
    case 2:
    case 3:
      return s.has(GZ_SLOPED);
    case 6:
      return s.has(GZ_HANDRAIL) && posts && !pathClosed;
    case 4:
      // Needs no posts: with height choice 2 and profile 5 it hides for group 2 but shows for
      // group 3.
      return s.has(GZ_HANDRAIL) && s.m_pop_pfosten_hoehe == 2 && !(posts && s.m_pop_prof_pfosten == 5);
    case 18:
    case 19:
      return posts || walls;
    case 10:
    case 11:
      return walls;
    case 8:
    case 20:
    case 12:
      return posts;
    case 9:
      return posts && s.has(GZ_POST_OVERHANG);
    case 7:
      // Height choice 2 swaps this widget for 4; with posts of profile 5 both stay hidden.
      return posts && s.m_pop_pfosten_hoehe != 2 && s.m_pop_prof_pfosten != 5;
    default:
      return true;
  }
}

void gz_prepare_widgets(void* widgetProvider, const gelaender_zaun& s, bool pathClosed) {
  IExtendedProps* props = QueryProps();
  if (!props) return;
  {
    // The inner block ends the provider's life before the interface it was built on is released.
    CWidgetsEditProvider widgets(props, widgetProvider);
    // Writes true as well as false, so a widget hidden under earlier settings comes back.
    for (uint32_t id : kRuledWidgets) widgets.GetWidget(id).SetVisible(gz_widget_shown(s, id, pathClosed));
  }
  props->Release();
}
