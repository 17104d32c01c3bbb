// The providers of plug-in objects as the host drives them (shape pane, 3D
// reshape, control-point handles, leader lines), the hot spots with what they
// were added with, and the custom control points objects keep.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace Yardlow::Extension {
class IEventSink;
}

namespace ydhost {

struct HotSpot {
  int64_t id = 0;
  int16_t kind = 0;
  WorldPt3 location{};
  std::u16string cursor;
  std::u16string tip;
};

struct ControlPoint {
  WorldPt3 position{};  // in the object's own frame
  bool visible = true;
  int32_t clientID = 0;
  bool placed = false;
};

YDHOST_API const std::map<int64_t, HotSpot>& HotSpots(Host& host);
// The object's control points by index from 0; null when it has none.
YDHOST_API const std::vector<ControlPoint>* ControlPoints(Host& host, ObjectId object);

// The provider of a plug-in object's extension for an interface, as the host
// asks for it (the extension keeps it); null when it makes none.
YDHOST_API Yardlow::Extension::IEventSink* ObjectProvider(Host& host, ObjectId object, const YDIID& iid);

// The pane's widgets built (once per kind), the object activated with the
// host's six activation bytes (zeros when none are given) and the widgets
// updated for it.
YDHOST_API bool ShowShapePane(Host& host, ObjectId object, std::string* error = nullptr,
                              const uint8_t* activation = nullptr);
// The pane's widget list of the object's kind, as the pane last left it
// (each widget shown or not, enabled, its text); null when there is none.
class WidgetList;
YDHOST_API WidgetList* ShapePaneWidgets(Host& host, ObjectId object);
// The user changes a widget: 2 when the pane took it and the object was
// regenerated, 1 when taken, 0 when not taken, -1 on error.
// A pop-up's change carries the index of the first entry whose value is the
// text (-1 when none has it). The change is a finished one (confirmed);
// with confirmed false the user only tracks over the value.
YDHOST_API int32_t EditShapePane(Host& host, ObjectId object, uint32_t widgetID, const std::u16string& value,
                                 std::string* error = nullptr, bool confirmed = true);
// The user picks a pop-up widget's entry by its place (from 0): the change
// carries that entry's value and index. -1 when the widget is no pop-up or
// has no such entry. With confirmed false the pop-up is still open and the
// user only tracks over the entry.
YDHOST_API int32_t ChooseShapePaneEntry(Host& host, ObjectId object, uint32_t widgetID, size_t index,
                                        std::string* error = nullptr, bool confirmed = true);
// The user grabs the reshape's n-th hot spot (from 1) and drops it at a point.
YDHOST_API bool ReshapeByHotSpot(Host& host, ObjectId object, size_t spot, const WorldPt3& to,
                                 std::string* error = nullptr);
// The user drags a control point (from 0) to a point: the handles provider
// takes it, or the host places the point and regenerates the object.
YDHOST_API bool DragControlPoint(Host& host, ObjectId object, int32_t index, const WorldPt3& to,
                                 std::string* error = nullptr);

// A control point's pop-up (from 0) as the host shows it: the two layout
// values its provider gives, and its items (shown title, identifier, third
// text). False, with no items, for a handle without a pop-up.
struct HandlePopupShown {
  int32_t first = 0;
  int32_t second = 0;
  struct Item {
    std::u16string title;
    std::u16string identifier;
    std::u16string third;
  };
  std::vector<Item> items;
};
YDHOST_API bool ShowHandlePopup(Host& host, ObjectId object, int32_t index, HandlePopupShown& out,
                                std::string* error = nullptr);
// The user chooses the item with the identifier from that pop-up; false when
// the handle has no pop-up or the pop-up no such item.
YDHOST_API bool ChooseHandlePopupItem(Host& host, ObjectId object, int32_t index, const std::u16string& identifier,
                                      std::string* error = nullptr);

}  // namespace ydhost
