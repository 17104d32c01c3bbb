// The device's own position through the location service: the user's
// permission, a report at once or within a wait of 2 seconds.
#pragma once

namespace ESRI::Data {

// True with latitude and longitude (degrees) written when a report came;
// false, with nothing written, otherwise.
bool GetDeviceLocation(double latLon[2]);
// Releases the location object of the last lookup.
void ReleaseDeviceLocation();

}  // namespace ESRI::Data
