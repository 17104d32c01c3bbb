// The keys of a projection entry (the parameters of a georeferencing record
// and of the projection catalogue) and the module's other fixed texts.
#pragma once

#include "TXString.h"

namespace Data::Keys {

inline const char* const kFunction = "Function";
inline const char* const kEllipsoid = "Ellipsoid";
inline const char* const kCenterLat = "CenterLat";
inline const char* const kCenterLon = "CenterLon";
inline const char* const kScale = "Scale";
inline const char* const kStdP1 = "StdP1";
inline const char* const kStdP2 = "StdP2";
inline const char* const kZone = "Zone";
inline const char* const kHemisphere = "Hemisphere";
inline const char* const kState = "State";
inline const char* const kWKT = "WKT";
// "Function" values.
inline const char* const kDefaultPlateCarree = "Default_PlateCarree";
inline const char* const kDefaultUTM = "Default_UTM";
inline const char* const kDefaultSPCS83 = "Default_SPCS83";
inline const char* const kDefaultSPCS27 = "Default_SPCS27";
inline const char* const kSetEquirectangular = "SetEquirectangular";
inline const char* const kSetAE = "SetAE";
inline const char* const kSetTM = "SetTM";
inline const char* const kSetCS = "SetCS";
inline const char* const kSetGnomonic = "SetGnomonic";
inline const char* const kSetLCC = "SetLCC";
inline const char* const kSetStereographic = "SetStereographic";
inline const char* const kSetWKT = "SetWKT";

}  // namespace Data::Keys

namespace Data {

// The module's resource folder and its numbered string lists.
inline const char* const kResourceFolder = "GIS";
enum StringList : int16_t {
  kListImport = 11100,        // shapefile import command and layer suffix
  kListErrorDialog = 11101,   // the error dialog's own texts
  kListErrorMessage = 11102,  // message per error kind
  kListErrorAdvice = 11103,   // advice per error kind
  kListImporter = 11107,      // vector import messages
  kListMessages = 11112,      // questions, notes and labels
  kListUndo = 11113,          // undo event names
  kListProgress = 11114,      // progress bar titles
  kListDocGeoref = 11120,     // georeferencing dialog texts
  kListDocCommand = 11130,    // the georeferencing menu command
};

// A resource string of a numbered list of the module.
TXString ResourceText(int16_t list, int16_t index);

}  // namespace Data
