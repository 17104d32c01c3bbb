// Pipe crossings: where other pipes cross a pipe, found for the pipe pairs
// whose boxes meet through the host's geometry service and kept in both pipes' network data
// (shown in this pipe, hidden in the other). Points where two paths only
// meet at an end are joints, not crossings.
#pragma once

#include <vector>

#include "data/ObjConnected.h"

namespace Irrigation::Extensions {

// A crossing as the pipe's crossing store keeps it, with the crossed pipe
// and the point in world coordinates.
struct SPipeCrossing {
  YDFC::Math::YDPoint2D point;  // world
  int32_t other = 0;            // the other pipe's reference number
  bool hidden = false;
  double distance = 0;  // along this pipe's path from its start
  // The stretch of the path the crossing owns and the passage of a path
  // through its own crossing, as stored.
  double regionEnd = 0;
  bool regionEndAtVertex = false;
  bool secondPass = false;
  // The jump last drawn over it (pipe frame): the direction from the
  // crossing towards the jump's handle and the distance to it; 0 until a
  // jump was drawn there.
  YDFC::Math::YDPoint2D jumpDirection;
  double jumpRadius = 0;
};

// A jump drawn over a crossing, kept between regenerations (pipe frame): the
// crossing point, the handle point on the jump arc and the distance of the
// crossing along the path. The crossing number is set when it is matched
// to a crossing of the pipe (-1 before).
struct SStoredJump {
  YDFC::Math::YDPoint2D crossing;
  YDFC::Math::YDPoint2D handle;
  int32_t number = -1;
  double distance = 0;
};
// The jumps of a pipe's record. The writers save the record; the forms of a
// wrapper change and save that wrapper, so that a caller holding one for the
// pipe keeps what was written when it saves it again.
std::vector<SStoredJump> ReadStoredJumps(KDObjectHandle pipe);
std::vector<SStoredJump> ReadStoredJumps(const Data::CObjConnected& pipe);
void WriteStoredJumps(KDObjectHandle pipe, const std::vector<SStoredJump>& jumps);
void WriteStoredJumps(Data::CObjConnected& pipe, const std::vector<SStoredJump>& jumps);

// The crossings of a pipe's crossing store, crossed object by crossed object
// in the order they were first crossed and record by record within each:
// the place of a crossing is its global crossing index.
std::vector<SPipeCrossing> ReadCrossings(KDObjectHandle pipe);
std::vector<SPipeCrossing> ReadCrossings(const Data::CObjConnected& pipe);
// Written grouped by crossed object (in the order of first appearance),
// each group's stretches of the path set anew.
void WriteCrossings(KDObjectHandle pipe, const std::vector<SPipeCrossing>& crossings);
void WriteCrossings(Data::CObjConnected& pipe, const std::vector<SPipeCrossing>& crossings);

// The crossing search's working records and its matching, regions,
// pairing and inheritance are the pipe wrapper's (CObjPipe).
using Data::SCrossingPair;
using Data::SCrossingPoint;

// Searches the document for pipes crossing this one (and the path for its
// crossings with itself) and matches the crossings in both pipes; a pipe
// no longer crossed loses its records on both sides. Answers this pipe's
// shown crossings and the pipes touched. Nothing is searched while the
// neighbour or frozen flag is set, nor for a path that is not polygon-like.
// Only the pipes whose boxes meet this one's, and those it has records
// with, are tested.
std::vector<SPipeCrossing> FindCrossings(Data::CObjPipe& pipe, std::vector<KDObjectHandle>* touched);
// The same search for every pipe of the document, in document order.
void FindAllCrossings();

// The crossing points of two world paths through the host's service.
std::vector<YDFC::Math::YDPoint2D> CrossPaths(const YDFC::Math::YDPolygon2D& a, const YDFC::Math::YDPolygon2D& b);

}  // namespace Irrigation::Extensions
