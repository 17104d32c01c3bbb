// Keeps the network consistent when one of its objects is edited: after a
// move its unselected neighbours follow it, a point object dropped alone
// joins what it lands on, an object can leave its neighbours' lists, a
// reversed line swaps its ends, and one side can be detached.
#pragma once

#include "network/ConnectedNetwork.h"

namespace Irrigation::Extensions {

class CConnectedObjUpdater : public CConnectedObjFinder {
 public:
  explicit CConnectedObjUpdater(KDObjectHandle h) : CConnectedObjFinder(h) {}
  ~CConnectedObjUpdater() override = default;

  // After a move (movedByOffset: the move vector is not zero) or a change.
  void UpdateNetwork(const int16_t* alongKinds, const int16_t* endKinds, bool movedByOffset);
  // Joins this object to what lies at its position.
  void ConnectAtPlacement(const int16_t* alongKinds, const int16_t* endKinds, bool selectedOnly, bool keepCursorOff);
  // Puts the end of this object that lists a neighbour on the start side
  // (start true) or end side onto a point.
  void MoveConnectionEnd(bool start, const YDFC::Math::YDPoint2D& point);
  void SetConnectionElevation(int32_t neighbourIndex, double z);
  // A pipe end's new elevation handed to what joins it there (start: the
  // end where the flow enters), each neighbour recorded for undo and
  // regenerated; nothing for any other object.
  void PropagateEndElevation(double z, bool start);
  // The elevation of the end that lists the neighbour, as it stands, becomes
  // the one the network agreed on there (a point object has one for both):
  // an update pushes an end's elevation onto its neighbours only when it
  // differs from the agreed one (the end was entered since).
  void RememberAgreedElevation(int32_t neighbourIndex) const;
  // Every document's agreed elevations forgotten (a document closes): an
  // end met again counts as entered.
  static void ForgetAgreedElevations();
  void NormalizePipeElevation();
  // Drops every connection with unselected neighbours.
  void DisconnectFromNeighbours();
  // Links again with every linked object that still exists, in both
  // directions: a neighbour that lost this object lists it again, a point
  // object in its one list, a line at its end nearer to this object's side.
  // Indices that name nothing leave this object's lists.
  void RelinkConnections();
  // Swaps the ends of a line object (a drip area keeps its lists).
  void ReverseDirection();
  // Drops every connection of one side.
  void Detach(bool fromStart);
  // The objects of one list, each once, for an exclusion list.
  void AddConnectedToList(FoundList& list, bool fromStart) const;
};

}  // namespace Irrigation::Extensions
