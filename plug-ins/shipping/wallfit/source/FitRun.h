// The fitting run and the gathering of the fitting polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "WallDefinition.h"

namespace FitWalls {

// Entry point: works on the current selection, and with useSiteModel drapes the bottoms before
// fitting the tops. The pointers to numbers are read without a test, so none of them may be null.
void FitSelectedWalls(KDObjectHandle top, const double* topOffset, KDObjectHandle bottom, bool useSiteModel,
                      const double* segment, const int32_t* referenceLine, const double* tolerance);
// Clears the list first. Walls without a path are left out, so the list can be shorter than the
// selection.
void CollectSelectedWalls(std::vector<WallDefinition>& list, int32_t referenceLine);
// from and to must be different lists, since to is emptied before from is read.
void RebuildWallDefinitions(const std::vector<WallDefinition>& from, std::vector<WallDefinition>& to,
                            int32_t referenceLine);
void PrepareWallDefinition(WallDefinition& def, int32_t referenceLine);
void FitWallsToLayers(std::vector<WallDefinition>& walls, const int32_t* referenceLine, KDObjectHandle top,
                      KDObjectHandle bottom, const double* topOffset, const double* segment, const double* tolerance);
// Both passes over a wall list; the bottom pass rebuilds the list from the
// selection, or from the walls themselves, when the top pass ran.
void FitWallPasses(std::vector<WallDefinition>& walls, int32_t referenceLine, KDObjectHandle top,
                   KDObjectHandle bottom, KDObjectHandle current, double topOffset, double segment, double tolerance,
                   bool rebuildFromSelection);
// x is a level below the wall's base, and ridges must be built from the same polygons. The caller
// records the wall before the call and resets it after.
void FitTop(WallDefinition& def, double offset, double segment, const std::vector<CFitPolygon3D>& polygons,
            const std::vector<RidgeLine>& ridges, double x, double tolerance);
// Here x is a level above the wall's top.
void FitBottom(WallDefinition& def, double offset, double segment, const std::vector<CFitPolygon3D>& polygons,
               const std::vector<RidgeLine>& ridges, double x, double tolerance);
void FitWallsWithSiteModel(KDObjectHandle bottom, std::vector<WallDefinition>& walls, KDObjectHandle current,
                           const double* segment, const int32_t* referenceLine, const double* tolerance,
                           const double* topOffset, KDObjectHandle top);

bool IsExcludedParametric(KDObjectHandle object);

// bottom may be null when only the tops are to be fitted, as for draped walls.
void CollectFitPolygons(KDObjectHandle top, KDObjectHandle bottom, KDObjectHandle current,
                        std::vector<WallDefinition>& walls, std::vector<CFitPolygon3D>& topList,
                        std::vector<CFitPolygon3D>& bottomList);
// For a draped wall, offset points to the elevation of the site model's layer and walls holds just
// that wall.
void CollectBottomFitPolygons(KDObjectHandle container, const double* offset, std::vector<WallDefinition>& walls,
                              std::vector<CFitPolygon3D>& bottomList);
bool ClassifyForTop(std::vector<WallDefinition>& walls, const CFitPolygon3D& polygon, bool& crosses, bool& below);
bool ClassifyForBottom(std::vector<WallDefinition>& walls, const CFitPolygon3D& polygon, bool& crosses, bool& above);
bool TestPolygonAgainstBase(WallDefinition& wall, const CFitPolygon3D& polygon, bool& below, double* h1, double* h2);
bool TestPolygonAgainstTop(WallDefinition& wall, const CFitPolygon3D& polygon, bool& above, double* h1, double* h2);
bool CrossesWallFaces(WallDefinition& wall, const CFitPolygon3D& polygon, bool topFaces);

}  // namespace FitWalls
