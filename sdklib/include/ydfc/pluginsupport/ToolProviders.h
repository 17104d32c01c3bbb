// The providers a tool sink hands its handlers while it dispatches one event:
// small wrappers of host routines that count mode-bar groups from 0, take the
// framework's geometry types and know the tool id of the event. They live on
// the dispatcher's stack; handlers must not keep them.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "IResourceManagerContent.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/math/YDArc2D.h"

namespace YDFC::ExtensionSupport {

// Group numbers count from 0 here and from 1 in the host: the low 16 bits get
// one more, the upper bits pass unchanged.
int32_t HostGroupNumber(int32_t group);

// Two accounts differ on the first operation of the list: one has it hand a
// text to the host for the tool's message; the SDK's own account of the
// provider puts SetGroupValue first and SetToolMessage second, and that one
// defines it.
class IToolModeBarProvider {
 public:
  virtual ~IToolModeBarProvider() = default;
  virtual void SetGroupValue(int32_t group, uint8_t value) = 0;
  virtual void SetToolMessage(const TXString& text) = 0;
  virtual int32_t HostCallA(int32_t a, int32_t b, void* c) = 0;
  // The host's 1-based value made 0-based.
  virtual int32_t GetGroupValue(int32_t group) = 0;
  virtual void SetGroupChoice(int32_t group, int16_t choice) = 0;
  virtual void GroupRoutineA(int32_t group, void* data) = 0;
  virtual void GroupRoutineB(int32_t group, int16_t value) = 0;
  virtual int32_t SetResourcePopupItem(int32_t group, const TXString& label, int32_t value) = 0;
  // 0 or more: the chosen row; -1: cancelled; -2 - p: category position p.
  virtual int32_t RunResourcePopup(int32_t group, void* popup, TXString& currentName, const TXString& title,
                                   const TXStringArray& categories, int64_t categoryPosition, int16_t value) = 0;
  virtual int32_t RunResourcePopupSimple(int32_t group, void* popup, TXString& currentName, int16_t value) = 0;
  virtual int32_t HostCallB(int32_t a, int32_t b, void* c) = 0;
  virtual int32_t GroupHostCall(int32_t group, int32_t b, void* c) = 0;
  virtual int32_t SetGroupText(int32_t group, const TXString& text) = 0;
  virtual TXString& GetGroupText(TXString& out, int32_t group) = 0;
  virtual TXString& GetGroupString(TXString& out, int32_t group) = 0;
  virtual int32_t SetGroupString(int32_t group, int32_t b, const TXString& text) = 0;
  // Enables or disables a group (0-based); not one of the provider's slots,
  // so the interface keeps its layout.
  void EnableGroup(int32_t group, bool enabled);
};

class IToolModeBarInitProvider : public IToolModeBarProvider {
 public:
  virtual int32_t AddButton(const TXString& imageSpec, const TXString& tip, int32_t c) = 0;
  virtual int32_t AddCheckButton(const TXString& imageSpec, bool initial) = 0;
  virtual void InitRoutineA(void* data) = 0;
  virtual int32_t AddResourcePopup(const TXString& label, void* popup, int32_t c) = 0;
  // The initial choice counts from 0.
  virtual int32_t AddRadioGroup(int16_t initial, const TXStringArray& images, int32_t c) = 0;
  virtual void InitRoutineB(void* data) = 0;
  virtual int32_t AddEditText(const TXString& label, const TXString& text, int32_t c) = 0;
  virtual int32_t AddValueGroup(int16_t initial, const TXStringArray& choices, int32_t c) = 0;
  // Binds a resource-manager content to a resource pop-up group (0-based);
  // a host operation, not one of the provider's slots.
  void SetResourceContent(int32_t group, Yardlow::IResourceManagerContent* content);
  // The help texts of the buttons added so far, one a button in the order
  // they were added (a radio group has one a choice); not one of the
  // provider's slots, so the interface keeps its layout.
  void SetButtonHelpTexts(const TXStringArray& texts);
};

// Mode-bar services of the host that no provider slot carries; a set-up
// handler calls them beside its provider.
// The help texts of the mode bar's buttons, one a button in the order they
// were added (a radio group has one a choice).
void SetModeBarButtonHelpTexts(const TXStringArray& texts);
// Binds a resource-manager content to a resource pop-up group of the mode bar
// (the host's group number, counted from 1).
void SetModeBarResourceContent(int32_t hostGroup, Yardlow::IResourceManagerContent* content);

class IToolStatusProvider {
 public:
  virtual ~IToolStatusProvider() = default;
  virtual int32_t GetStatus() = 0;
  virtual int32_t GetStatusB() = 0;
  virtual int32_t GetStatusC() = 0;
  virtual int32_t GetStatusD() = 0;
  virtual int32_t GetStatusE() = 0;
  // The status kinds under the names the map tools give them: one click,
  // two clicks, three clicks, any number of points.
  int32_t SinglePointStatus() { return GetStatus(); }
  int32_t TwoClickStatus() { return GetStatusB(); }
  int32_t ThreeClickStatus() { return GetStatusC(); }
  int32_t MultiPointStatus() { return GetStatusD(); }
};

class IToolPropertiesProvider {
 public:
  virtual ~IToolPropertiesProvider() = default;
  virtual bool SetProperty(int32_t property, bool value) = 0;
  virtual bool SetPropertyChar(int32_t property, char value) = 0;
  virtual int32_t GetToolID() = 0;
};

class IToolDrawProvider {
 public:
  virtual ~IToolDrawProvider() = default;
  virtual void RoutineA() = 0;
  virtual void RoutineB() = 0;
  virtual void RoutineC() = 0;
  virtual void DrawLine(const Math::YDLine2D& line) = 0;
  virtual void DrawLine3D(const Math::YDLine3D& line) = 0;
  virtual void DrawRect(const Math::YDRectangle2D& rect) = 0;
  virtual void DrawArc(const Math::YDArc2D& arc) = 0;
  virtual void DrawOval(const Math::YDRectangle2D& rect) = 0;
  virtual void ClearVertices() = 0;
  virtual void AddCornerVertex(const Math::YDPoint2D& pt) = 0;
  virtual void AddBezierVertex(const Math::YDPoint2D& pt) = 0;
  virtual void AddCubicVertex(const Math::YDPoint2D& pt) = 0;
  virtual void AddArcVertex(const Math::YDPoint2D& pt, double radius) = 0;
  virtual void DrawPolygonTransformed(const Math::YDTransformMatrix& matrix) = 0;
  virtual void DrawPolygon() = 0;
  virtual void DrawObject(KDObjectHandle object, bool withSelection) = 0;
  virtual void RoutineD(void* a) = 0;
  virtual void RoutineE(int32_t a) = 0;
  // Weight 0 takes the active class's weight (when the class's attributes are
  // used) or the default weight; weights of 1 or less change nothing.
  virtual void SetLineWeight(int16_t weight) = 0;
  virtual bool SetFeedbackSetting(int16_t value) = 0;
};

// The sixteen operations both mode-bar providers carry, each class its own
// copy of the same bodies.
#define YD_TOOL_MODE_BAR_OPERATIONS                                                                        \
  void SetGroupValue(int32_t group, uint8_t value) override;                                               \
  void SetToolMessage(const TXString& text) override;                                                      \
  int32_t HostCallA(int32_t a, int32_t b, void* c) override;                                               \
  int32_t GetGroupValue(int32_t group) override;                                                           \
  void SetGroupChoice(int32_t group, int16_t choice) override;                                             \
  void GroupRoutineA(int32_t group, void* data) override;                                                  \
  void GroupRoutineB(int32_t group, int16_t value) override;                                               \
  int32_t SetResourcePopupItem(int32_t group, const TXString& label, int32_t value) override;              \
  int32_t RunResourcePopup(int32_t group, void* popup, TXString& currentName, const TXString& title,       \
                           const TXStringArray& categories, int64_t categoryPosition, int16_t value) override; \
  int32_t RunResourcePopupSimple(int32_t group, void* popup, TXString& currentName, int16_t value) override; \
  int32_t HostCallB(int32_t a, int32_t b, void* c) override;                                               \
  int32_t GroupHostCall(int32_t group, int32_t b, void* c) override;                                       \
  int32_t SetGroupText(int32_t group, const TXString& text) override;                                      \
  TXString& GetGroupText(TXString& out, int32_t group) override;                                           \
  TXString& GetGroupString(TXString& out, int32_t group) override;                                         \
  int32_t SetGroupString(int32_t group, int32_t b, const TXString& text) override;

// The mode-bar provider of every event; the set-up provider adds the calls
// that build a mode bar.
class CModeBarProvider : public IToolModeBarProvider {
 public:
  YD_TOOL_MODE_BAR_OPERATIONS
};

class CModeBarInitProvider : public IToolModeBarInitProvider {
 public:
  // The shared operations behave as those of CModeBarProvider.
  YD_TOOL_MODE_BAR_OPERATIONS

  int32_t AddButton(const TXString& imageSpec, const TXString& tip, int32_t c) override;
  int32_t AddCheckButton(const TXString& imageSpec, bool initial) override;
  void InitRoutineA(void* data) override;
  int32_t AddResourcePopup(const TXString& label, void* popup, int32_t c) override;
  int32_t AddRadioGroup(int16_t initial, const TXStringArray& images, int32_t c) override;
  void InitRoutineB(void* data) override;
  int32_t AddEditText(const TXString& label, const TXString& text, int32_t c) override;
  int32_t AddValueGroup(int16_t initial, const TXStringArray& choices, int32_t c) override;
};

#undef YD_TOOL_MODE_BAR_OPERATIONS

class CStatusProvider : public IToolStatusProvider {
 public:
  int32_t GetStatus() override;
  int32_t GetStatusB() override;
  int32_t GetStatusC() override;
  int32_t GetStatusD() override;
  int32_t GetStatusE() override;
};

class CToolPropertiesProvider : public IToolPropertiesProvider {
 public:
  explicit CToolPropertiesProvider(int32_t toolID) : fToolID(toolID) {}
  bool SetProperty(int32_t property, bool value) override;
  bool SetPropertyChar(int32_t property, char value) override;
  int32_t GetToolID() override { return fToolID; }

 private:
  int32_t fToolID;
};

// One vertex of the draw provider's feedback outline.
struct DrawVertex {
  int32_t kind = 0;       // 0 corner, 1 Bezier control, 2 cubic-spline point, 3 arc (fillet)
  int32_t addedKind = 0;  // the kind the vertex was added with
  Math::YDPoint2D point;
  Math::YDPoint2D control;  // the point when added; cubic vertices get their control point here
  double radius = 0;
};

// Draws on the host's screen feedback. Curves of the vertex list are flattened
// into chords here, because the host only draws straight temporary lines.
class CDrawProvider : public IToolDrawProvider {
 public:
  CDrawProvider();
  void RoutineA() override;
  void RoutineB() override;
  void RoutineC() override;
  void DrawLine(const Math::YDLine2D& line) override;
  void DrawLine3D(const Math::YDLine3D& line) override;
  void DrawRect(const Math::YDRectangle2D& rect) override;
  void DrawArc(const Math::YDArc2D& arc) override;
  void DrawOval(const Math::YDRectangle2D& rect) override;
  void ClearVertices() override { fVertices.clear(); }
  void AddCornerVertex(const Math::YDPoint2D& pt) override { AddVertex(pt, 0, 0); }
  void AddBezierVertex(const Math::YDPoint2D& pt) override { AddVertex(pt, 1, 0); }
  void AddCubicVertex(const Math::YDPoint2D& pt) override { AddVertex(pt, 2, 0); }
  void AddArcVertex(const Math::YDPoint2D& pt, double radius) override { AddVertex(pt, 3, radius); }
  void DrawPolygonTransformed(const Math::YDTransformMatrix& matrix) override;
  void DrawPolygon() override;
  void DrawObject(KDObjectHandle object, bool withSelection) override;
  void RoutineD(void* a) override;
  void RoutineE(int32_t a) override;
  void SetLineWeight(int16_t weight) override;
  bool SetFeedbackSetting(int16_t value) override;

  const std::vector<DrawVertex>& GetVertices() const { return fVertices; }

 private:
  void AddVertex(const Math::YDPoint2D& pt, int32_t kind, double radius);
  void DrawVertexList();
  void ChordTo(const Math::YDPoint2D& p);
  void ComputeCubicControls();
  void DrawSegment(const DrawVertex& prev, const DrawVertex& cur, const DrawVertex& next);
  void FlattenBezier(const Math::YDPoint2D& a, const Math::YDPoint2D& b, const Math::YDPoint2D& c, int depth);
  void FlattenArc(const Math::YDPoint2D& centre, double radius, double a, double b, int depth);

  std::vector<DrawVertex> fVertices;
  Math::YDPoint2D fPen;
  bool fTransformed = false;
  Math::YDTransformMatrix fTransform;
};

}  // namespace YDFC::ExtensionSupport
