// Interactive editing of a tapered extrusion: the editing state, the handle
// geometry on the profile's plane (a box standing for the profile, its inset
// top), the hot spots and their drag lines, and the editing codes the host's
// editing mode sends the object's sink.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace Yardlow::Extension {
struct ParametricMessage;
}

struct STaperEditState {
  int64_t baseCentreSpot;  // only when the angle is 0
  int64_t baseEdgeSpot;    // only when the angle is 0
  int64_t topCentreSpot;
  int64_t topEdgeSpot;     // only when it differs from the top centre
  WorldPt3 dragStart;
  WorldPt3 p1;  // top centre
  WorldPt3 p0;  // base centre
  WorldPt3 p2;  // top edge
  WorldPt3 p3;  // base edge
  WorldPt3 axis;
  WorldPt3 top[4];
  WorldPt3 base[4];
  KDObjectHandle cachedCurve;
  int64_t dragged;
  double frame[12];  // origin, z axis, x axis, y axis
  double workingAngle, workingHeight;
  double startHeight, startAngle;
  int64_t heightBar, angleBar;
  double* lockedHeight;
  double* lockedAngle;
};

// The box of the handles for the working angle and height.
struct TaperBox {
  WorldPt3 base[4];
  WorldPt3 top[4];
  WorldPt3 p0, p1, p2, p3;
};

// Fills the state's frame and axis and gives the box; false when the
// profile gives none (no curve, fewer than three vertices, a flat box).
bool ComputeTaperBox(KDObjectHandle object, STaperEditState& state, TaperBox& box);
void CreateTaperHandles(KDObjectHandle object, STaperEditState& state);
void ClearTaperHandles(STaperEditState& state);
void ReleaseTaperBars(STaperEditState& state);
void SetTaperDragLine(const STaperEditState& state);
// The angle of an edge drag with the cursor at c.
double TaperAngleFromCursor(KDObjectHandle object, const STaperEditState& state, const WorldPt3* c);

// Codes 10 to 14 and 18 to 20; the state lives in *state from 10 to 11.
void TaperEditEvent(Yardlow::Extension::ParametricMessage* message, STaperEditState*& state);
