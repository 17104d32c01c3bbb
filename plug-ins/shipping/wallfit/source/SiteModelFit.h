// Walls draped over site models, with the steps of the drape.
#pragma once

#include <cstdint>
#include <vector>

#include "WallDefinition.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"

namespace Yardlow::Extension {
class IDTMData;
class IDTMSupport;
}  // namespace Yardlow::Extension

namespace FitWalls {

// 2 when the model's surface settings choose its proposed surface, else 1
// (also when the settings cannot be had).
int32_t ChooseSiteModelVersion(KDObjectHandle model, Yardlow::Extension::IDTMSupport* service);
// The model's terrain boundary in the drawing (through its entity matrix).
YDFC::Math::YDPolygon2D GetSiteModelBoundary(KDObjectHandle model, Yardlow::Extension::IDTMSupport* service);
// Whether the wall's highest top lies below the terrain.
bool IsBuriedInSiteModel(WallDefinition& def, Yardlow::Extension::IDTMData* terrain);
// The draped path cleaned: a closing vertex dropped, ends outside the
// terrain at the wall's own bottom heights, vertices off the path moved onto
// it or removed, the wall's end point last.
void CleanDrapedProfile(const WallDefinition& def, YDFC::Math::YDPolygon3D& polyline,
                        const YDFC::Math::YDPolygon2D& boundary);
// The bottom heights read back and the bottom bound set to the higher one.
void ReadBottomHeights(WallDefinition& def);
void RaiseDrapedProfileOntoObjects(WallDefinition& def, KDObjectHandle bottom, double elevation,
                                   YDFC::Math::YDPolygon3D& polyline);
bool DrapeWallOnSiteModel(KDObjectHandle bottom, WallDefinition& def, KDObjectHandle model,
                          Yardlow::Extension::IDTMSupport* service, const YDFC::Math::YDPolygon2D& boundary);
void DrapeWallsOnSiteModels(KDObjectHandle bottom, std::vector<WallDefinition>& walls,
                            std::vector<WallDefinition>& others, std::vector<WallDefinition>& draped);
void FitTopsOfDrapedWalls(const std::vector<WallDefinition>& walls, const int32_t* referenceLine, KDObjectHandle top,
                          KDObjectHandle current, const double* topOffset, const double* segment,
                          const double* tolerance);

}  // namespace FitWalls
