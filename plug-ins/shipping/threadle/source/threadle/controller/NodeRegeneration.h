// A node drawn inside its parametric object: the body, the title and name,
// one marker and label per port, the wires from its outputs, and the value
// counts of the last run.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "IToolFeedbackObjects.h"
#include "threadle/controller/NetworkRun.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Threadle::Controller {

class CNodeParamRegeneration : public CNodeParam {
 public:
  // The drawing's base length is the host's length of 0.3936 on the page
  // at the active layer's scale (also at 1:1).
  explicit CNodeParamRegeneration(KDObjectHandle node);

  // The wire ends are brought up to date (after a scale change first), and
  // with draw the node's drawing is made anew with its size stored. Always
  // true.
  bool Regenerate(bool valueCounts, bool draw);
  // "NodeWidth" and "NodeHeight" from the title and the port rows.
  bool ComputeNodeSize();
  // The node's outline in node coordinates, from its stored size: the body
  // with rounded corners, then one circle per input and one per output port.
  void GetOutlinePolygons(std::vector<YDFC::Math::YDPolygon2D>& out);
  // After the drawing scale changed: the size measured anew and the node's
  // place scaled by the change of its width and height (height 0), so a
  // network keeps its layout; "__ScaleChanged" is cleared.
  void ApplyScaleChange();
  // Each wire's end at its target's input port, in this node's frame; a wire
  // whose target is gone or no node any more is dropped.
  void RefreshWireEnds();

  // Wire editing by the control points of the output ports (identifier
  // ((port + 1) << 8) | 0xFF) and of the wire ends (low byte: wire + 1).
  int32_t BeginPortEdit();
  int32_t TrackControlPoint(int32_t id);
  int32_t DropControlPoint(int32_t id);
  int32_t FinishPortEdit();
  // The preview of a wire from s to e (a curve, then a circle at e), two
  // preview polylines numbered on from counter; the reference to the
  // preview the caller hands over is released.
  void DrawWirePreview(Yardlow::Extension::IToolPreview* preview, const YDFC::Math::YDPoint2D& s,
                       const YDFC::Math::YDPoint2D& e, int32_t& counter);
  static constexpr int16_t kPreviewPolylineType = 21;
  // While selected nodes are dragged: this node's body where it lands, a
  // circle per open input and per output, and its wires (those from a
  // source that moves too are drawn by that source), numbered on from
  // counter; the counter always ends one further. Nothing is drawn when the
  // host has no tool preview.
  void DrawMovePreview(int32_t& counter);
  // On the candidate target: the input port under the point (within 1.1
  // marker radii) takes the wire from (sourceId, sourcePort).
  bool FindInputPortAt(YDFC::Math::YDPoint2D& point, int32_t& portIndex, int32_t sourceId, uint8_t sourcePort);
  // After nodes were moved: the ends of the wires into this node (kept on
  // their source nodes) and of the wires out of it are put at the input
  // ports where they now stand.
  void ReattachWireEnds();
  // The end of output wire (port, wire) at a drawing point; nothing for a
  // wire the port lacks.
  void SetConnectionEnd(int32_t port, int32_t wire, const YDFC::Math::YDPoint2D& world);
  // How far the cursor moved since the tool's first point, in the node's
  // own frame; worldMove takes the same move in the drawing.
  YDFC::Math::YDPoint2D CursorMoveInNode(YDFC::Math::YDPoint2D& worldMove);

  // One host control point per output port (identifier ((port + 1) << 8) |
  // 0xFF) at the port, and one per wire (low byte: wire + 1) at its end, in
  // port order; the map turns an identifier into its index.
  void RebuildControlPoints();
  const std::map<int32_t, int32_t>& GetControlPointMap() const { return fControlPoints; }
  // The index of a control point by its identifier (-1 for none), in the
  // order the drawing gives them.
  int32_t ControlPointIndex(int32_t id);

 private:
  // The sizes of the node's texts and of the node itself, measured with
  // texts made and deleted again.
  // The title and the name as text objects at the origin (the name is
  // formatted only when there is one), with their measures: the title's
  // height at full size, the name's height, both widths at their final
  // sizes and the wider of them.
  struct SNodeTexts {
    KDObjectHandle title = nullptr, name = nullptr;
    bool named = false;
    double ht = 0, hn = 0, wt = 0, wn = 0, T = 0;
  };
  SNodeTexts MakeTexts();
  // max(input count, output count) port rows.
  double StartHeight();
  void StoreSize(double width, double height);
  void DrawNode(bool showValueCounts);
  // An input port's marker, label and locus; answers the label.
  KDObjectHandle DrawInputPort(const YDFC::Math::YDPoint2D& at, const TXString& label, KDObjectHandle outline);
  // An output port's label, right-aligned inside the body's edge at the
  // port's place; answers it.
  KDObjectHandle MakeOutputPortLabel(const YDFC::Math::YDPoint2D& at, const TXString& label);
  // The count of values beside an output port, "-" for one not known as a
  // number; answers it.
  KDObjectHandle MakeValueCountLabel(const YDFC::Math::YDPoint2D& at, int32_t count, bool dash);
  // Output port p's wires, then its marker over them.
  void DrawOutputPort(size_t p, KDObjectHandle outline);
  void DrawWire(size_t p, const Data::SOutputLink& connection, KDObjectHandle outline);
  int32_t CloseDrop();
  void ForEachControlPoint(const std::function<void(int32_t id, double x, double y)>& fn);
  std::map<int32_t, int32_t> fControlPoints;
  // Half the active layer's scale, as a length.
  double fLabelOffset = 0;
};

// A wire from an output port of one node to an input port of another,
// recorded on both nodes. False when a port does not exist or the wire is
// there already.
bool ConnectPorts(KDObjectHandle from, size_t output, KDObjectHandle to, size_t input);

}  // namespace Threadle::Controller
