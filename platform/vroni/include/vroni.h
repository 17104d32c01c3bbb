// The Voronoi kit: Voronoi diagram of points and segments, offset curves at
// a distance and the weighted medial axis, on one process-wide state.
//
// Order of use: Reset, PrepareInput, Reserve, AddPoint / AddPointWithSegment /
// AddSegment, ComputeDiagram, then ComputeOffsets + EnumerateOffsets or
// ComputeMedialAxis + Edge, then Reset and Release. Every operation answers
// failure (and does nothing) while another one of the kit is running, as from
// inside the enumeration call-back.
#pragma once

#include <cstddef>

namespace Vroni {

void Reset();
void Release();
void PrepareInput();
void Reserve(size_t points, size_t segments);

// Input in the caller's units. Coordinates that are not finite or lie
// beyond kMaxCoordinate make the next ComputeDiagram fail. Answers the new
// point's index (-1 while the kit is busy).
inline constexpr double kMaxCoordinate = 1e12;
int AddPoint(double x, double y);
// Adds a point and the segment from point `current` to it; the new point
// becomes current.
void AddPointWithSegment(int& current, double x, double y);
void AddSegment(int a, int b);

// The diagram of every site; on failure the error flag is set.
void ComputeDiagram();
bool ErrorFlag();
void ClearErrorFlag();
// The largest distance one offset call may use, in input units (0 before a
// diagram).
double LargestOffsetStep();

// Offset curves at distance t on both sides of every site (nothing for t at
// most 1e-11). Each curve is closed and runs with the sites on its left.
// The kit offers one distance per call, on both sides, kept in memory: an
// increment other than 0, automatic distances, one side only or file output
// set the error flag and make nothing.
void API_ComputeOff(double t, double increment = 0, bool automaticDistances = false, bool bothSides = true,
                    bool fileOutput = false);
// One call per curve point, curve after curve. kind 0: a straight piece
// ends here, and the piece to the next point is no arc; kind -1: an arc about
// (cx, cy), counter-clockwise, starts here and ends at the next point (the
// curve's first point after its last). A point within 1e-6 of the next is
// reported as kind 0.
using OffsetReceiver = void (*)(void* data, int kind, double x, double y, double cx, double cy);
void EnumerateOffsets(OffsetReceiver receiver, void* data);
// True during the enumeration call for a curve's last point.
bool IsLastPointOfCurve();
size_t OffsetCurveCount();
void ReleaseOffsets();

// Marks the diagram edges of the weighted medial axis. angle in radians,
// distance in input units. An edge is marked when it is a finite edge
// between two sites that do not meet (no segment and its own end point),
// neither end node lies on an input point, the edge lies inside the
// outlines (even-odd over all input segments; any side with bothSides), and
// at one of its end nodes at least the two nearest input points seen from
// the node subtend `angle` or more and lie `distance` or farther apart.
void ComputeMedialAxis(double angle, double distance, bool bothSides);
bool MedialAxisPresent();
size_t EdgeCount();
// The finite diagram edges in a fixed order; false for an index out of range.
bool Edge(size_t index, bool& marked, double& x0, double& y0, double& x1, double& y1);
void ClearMedialAxisMarks();

}  // namespace Vroni
