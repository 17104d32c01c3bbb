// The keys of a projection entry (the parameters of a georeferencing record
// and of the projection catalogue) and the module's other fixed texts.
#pragma once

#include "TXString.h"

namespace Data::Keys {

inline const TXString kFunction{"Function"};
inline const TXString kEllipsoid{"Ellipsoid"};
inline const TXString kCenterLat{"CenterLat"};
inline const TXString kCenterLon{"CenterLon"};
inline const TXString kScale{"Scale"};
inline const TXString kStdP1{"StdP1"};
inline const TXString kStdP2{"StdP2"};
inline const TXString kZone{"Zone"};
inline const TXString kHemisphere{"Hemisphere"};
inline const TXString kState{"State"};
inline const TXString kWKT{"WKT"};
// "Function" values.
inline const TXString kDefaultPlateCarree{"Default_PlateCarree"};
inline const TXString kDefaultUTM{"Default_UTM"};
inline const TXString kDefaultSPCS83{"Default_SPCS83"};
inline const TXString kDefaultSPCS27{"Default_SPCS27"};
inline const TXString kSetEquirectangular{"SetEquirectangular"};
inline const TXString kSetAE{"SetAE"};
inline const TXString kSetTM{"SetTM"};
inline const TXString kSetCS{"SetCS"};
inline const TXString kSetGnomonic{"SetGnomonic"};
inline const TXString kSetLCC{"SetLCC"};
inline const TXString kSetStereographic{"SetStereographic"};
inline const TXString kSetWKT{"SetWKT"};

}  // namespace Data::Keys

namespace Data {

// The module's resource folder and its numbered string lists.
inline const TXString kResourceFolder{"GIS"};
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
