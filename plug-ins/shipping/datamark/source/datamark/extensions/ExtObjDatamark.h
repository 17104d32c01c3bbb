// The data tag's parametric extension and its event sink: the host creates
// the extension through the module entry, asks it for the sink and for six
// providers (shape pane, control points, special groups, leader line,
// alignment rectangle, select-similar key); the sink regenerates the tag.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "TXString.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Datamark {

inline constexpr YDIID kExtObjDatamarkClass = YDIID::FromString("{2C6C9317-686B-4E91-8F2E-DDCA18BD1E8D}");

class CExtObjDatamark : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjDatamark(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fName;
};

// Nearly equal within 1e-13, relative above it.
bool NearlyEqual(double a, double b);
inline bool Greater(double a, double b) { return a > b && !NearlyEqual(a, b); }
inline bool IsZero(double v) { return v <= 1e-13 && v >= -1e-13; }

// Whether the shoulder lies to the left of the origin: "Left", or "Auto"
// with the leader end to the right of the origin.
bool ShoulderLeft(const TXString& horizontalPosition, double leaderEndX, double originX);
// The same for world points, right and left being those of the tag's
// working plane.
bool ShoulderLeft(KDObjectHandle tag, const TXString& horizontalPosition, const YDFC::Math::YDPoint3D& leaderEnd,
                  const YDFC::Math::YDPoint3D& origin);

class CObjDatamark_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;

  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t id) override;
  int32_t OnSpecialEditDefault() override;
  void OnContextMenu45(void* menu) override;
  void OnContextMenu46(Yardlow::Extension::ObjectContextMenuEvent* message) override;
  int32_t OnObjectCommand(int64_t command) override;
  bool GetStyleFolder(TXString& folder) override;
  // Style messages; the value is the style definition. A definition that is
  // no tag style answers -1.
  int32_t OnEditStyle(int64_t value) override;
  int32_t OnStyleEvent63(int64_t value) override;
  int32_t OnStyleEvent64(int64_t value) override;
  // Replacing the tag's style: the style moves into the styles' folder; a
  // style whose fields the tagged object cannot satisfy is applied only
  // when the user continues (the answer can be remembered).
  int32_t OnValidateReplaceStyle(int64_t value) override;
  // Dragging the whole tag: leader, shoulder and body outline follow the
  // cursor as feedback; the host moves the tag.
  int32_t OnEvent69(Yardlow::Extension::ParametricMessage* message) override;

  // Regeneration steps that the providers share.
  static int32_t Regenerate(KDObjectHandle tag);
  static KDObjectHandle BuildTagBody(KDObjectHandle tag, const YDFC::Math::YDPoint2D& shoulderEnd,
                                     const YDFC::Math::YDPoint2D& leaderEnd, bool useLeader, bool shoulderLeft,
                                     bool unmirror, double scale, bool styleMode, bool& tagTouched);
  // Attachment points met in a layout, each with whether it leaves the body.
  using AttachmentPoints = std::vector<std::pair<KDObjectHandle, bool>>;
  static KDObjectHandle PlaceLayoutGroup(KDObjectHandle tag, KDObjectHandle layout,
                                         const YDFC::Math::YDPoint2D& shoulderEnd, double scale, bool shoulderLeft,
                                         bool styleMode, AttachmentPoints& attachments, bool scaleText, double sx,
                                         double sy, bool& tagTouched);
  static void BindTextsToShapes(KDObjectHandle body, const YDFC::Math::YDPoint2D& shoulderEnd);
  static void StoreLeaderEnd(KDObjectHandle tag);
  static void StoreTagReference(KDObjectHandle tag);

  // The context-menu commands: 0 edit tag data, 1 edit tag layout.
  std::map<int32_t, int32_t> fCommands;
};

// Its callers' list of data tag services names this EditTagData; the data tag's own text names it
// EditDatamarkData. The two texts differ and the data tag's defines it.
// The edit-tag-data dialog over the tag; true when the user confirmed it.
// A tag without data to edit gets an alert and no dialog.
bool EditDatamarkData(KDObjectHandle tag);
// Its callers' list of data tag services names this EditTag; the data tag's own text names it
// EditDatamark. The two texts differ and the data tag's defines it.
// Editing a tag: its data or its layout, as the remembered choice says or
// the user chooses (always when forceChoose). The data are edited inside an
// undo event of their own unless the caller holds one; a cancelled dialog
// reverts it. outResult: 2 when the tag's own layout is (or is to be)
// opened, 0 otherwise.
bool EditDatamark(KDObjectHandle tag, bool forceChoose, bool insideUndo, bool resetAfter, bool deferGroupEdit,
                  bool* outEnterGroup, int* outResult);
bool EditDatamark(KDObjectHandle tag, bool askAgain);
// The settings dialog of a tag in a mode ("DatamarkStyle", "DatamarkSettings").
bool EditDatamarkSettings(KDObjectHandle tag, const TXString& mode);
// Enters the tag's profile group for editing (the layout).
void EditTagLayout(KDObjectHandle tag);

}  // namespace Datamark
