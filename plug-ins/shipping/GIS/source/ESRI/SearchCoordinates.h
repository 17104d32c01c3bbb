// The search-location dialog's typed coordinates
// (ParseCoordinatePair and the two coordinate results of a search).
#pragma once

#include <string>
#include <vector>

namespace ESRI {

// Two numbers from a text split at spaces, ";", ":", ",", "/" and "\": true
// exactly when there are two non-empty parts and each starts with a decimal
// number in the C locale (what follows a number is ignored: "48.2N").
// Infinite and not-a-number values fail.
bool ParseCoordinatePair(const std::string& text, double& a, double& b);

struct STypedCoordinate {
  int order = 1;  // 1: (a, b) read as latitude, longitude ("FindResultCoords1"); 2: swapped
  double latitude = 0;
  double longitude = 0;
};
// The results the dialog makes from a typed pair: (a, b) and (b, a), each
// only when its latitude lies within ±90 and its longitude within ±180 (a
// reading that is no place would become a wrong origin); empty when the text
// is no pair or neither order is a place, and the dialog then shows its
// message.
std::vector<STypedCoordinate> TypedCoordinateResults(const std::string& text);

}  // namespace ESRI
