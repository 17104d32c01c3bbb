// The 69 rows of the routine table, in the order the host numbers them. The
// slots after a row's parameters hold (null, 1); for a function the last
// used slot names the result.
#include "RoutineTable.h"

namespace Geomkit {

const YDFC::ExtensionSupport::SFunctionDef kRoutineTable[] = {
    {"ConvertToPolyline", "Graphic Calculation",
     "Converts any enclosed shape (circle, rectangle, ellipse, etc.) into a polygon or polyline. Does not polygonalize.",
     1900, 0, 1, {{"h", 25}, {"ConvertToPolyline", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 0
    {"ConvertToPolygon", "Graphic Calculation",
     "Converts object to polygon.",
     1900, 0, 1, {{"h", 25}, {"resolution", 1}, {"ConvertToPolygon", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 1
    {"OffsetPoly", "Graphic Calculation",
     "Offsets a polygon or polyline. Must handle open & closed polys. A positive distance offsets to the outside; negative to the inside. Should remove self-intersecting segments from the result. Should support smooth vs. sharp offsets.",
     1900, 0, 1, {{"h", 25}, {"offsetDistance", 5}, {"numberOfOffsets", 1}, {"consolidateVertices", 16}, {"sharpCorners", 16}, {"conversionRes", 1}, {"consolidationTolerance", 5}, {"OffsetPoly", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 2
    {"ClosestPoints", "Graphic Calculation",
     "Returns the points on two objects where the shortest distance between those objects occurs. Should support all YD primitives, including polylines and NURBS. Would be nice if it supported groups, symbols, and PIOs. Would also be nice if it supported 3D.",
     1900, 0, 0, {{"h1", 25}, {"h2", 25}, {"pt1", 15}, {"pt2", 15}, {"touching", 17}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 3
    {"LineCircleIntersect", "Graphic Calculation",
     "Finds the intersection points of a line and a circle.",
     1900, 0, 1, {{"begPt", 14}, {"endPt", 14}, {"cenPt", 14}, {"radius", 5}, {"pt1", 15}, {"pt2", 15}, {"LineCircleIntersect", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 4
    {"CircleCircleInters", "Graphic Calculation",
     "Finds the intersection of two circles.",
     1900, 0, 1, {{"cenPt1", 14}, {"cenPt2", 14}, {"radius1", 5}, {"radius2", 5}, {"pt1", 15}, {"pt2", 15}, {"CircleCircleIntersect", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 5
    {"OverlapLineLine", "Graphic Calculation",
     "Returns two points the lap zone of two lines.",
     1900, 0, 1, {{"begPt1", 14}, {"endPt1", 14}, {"begPt2", 14}, {"endPt2", 14}, {"lapPt1", 15}, {"lapPt2", 15}, {"tolerance", 5}, {"OverlapLineLine", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 6
    {"OverlapLineArc", "Graphic Calculation",
     "Finds the overlap of a line and an arc. Returns the overlapping segment if it exists.",
     1900, 0, 1, {{"begPt", 14}, {"endpt", 14}, {"cenPt", 14}, {"radius", 5}, {"startAng", 5}, {"sweepAng", 5}, {"lapPt1", 15}, {"lapPt2", 15}, {"tolerance", 5}, {"OverlapLineArc", 16}, {nullptr, 1}}},  // 7
    {"PtPerpLine", "Graphic Calculation",
     "Returns a point on the input line which is closest to the input point. Doesn't check to see that the point is ON the line.",
     1900, 0, 1, {{"pt", 14}, {"begPt", 14}, {"endPt", 14}, {"PtPerpLine", 14}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 8
    {"PtPerpCircle", "Graphic Calculation",
     "Returns a point on the circle which is closest to the input point.",
     1900, 0, 1, {{"pt", 14}, {"cenPt", 14}, {"radius", 5}, {"PtPerpCircle", 14}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 9
    {"PtOnLine", "Graphic Calculation",
     "Determines if a point is on a line.",
     1900, 0, 1, {{"pt", 14}, {"begPt", 14}, {"endPt", 14}, {"tolerance", 5}, {"PtOnLine", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 10
    {"PtOnArc", "Graphic Calculation",
     "Determines if a point is on an arc.",
     1900, 0, 1, {{"pt", 14}, {"cenPt", 14}, {"radius", 5}, {"startAng", 5}, {"sweepAng", 5}, {"tolerance", 5}, {"PtOnArc", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 11
    {"ThreePtCenter", "Graphic Calculation",
     "Returns the center of a circle passing thru 3 given points.",
     1900, 0, 1, {{"pt1", 14}, {"pt2", 14}, {"pt3", 14}, {"ThreePtCenter", 14}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 12
    {"Min", "Math - General",
     "Returns the minimum of the two numbers.",
     1900, 0, 1, {{"val1", 5}, {"val2", 5}, {"Min", 5}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 13
    {"Max", "Math - General",
     "Returns the maximum of the two numbers.",
     1900, 0, 1, {{"val1", 5}, {"val2", 5}, {"Max", 5}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 14
    {"RegularPolygon", "Graphic Calculation",
     "Creates an n-sided polygon.",
     1900, 0, 0, {{"centerX", 5}, {"centerY", 5}, {"radius", 5}, {"numSides", 1}, {"mode", 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 15
    {"PointAlongPoly", "Graphic Calculation",
     "Returns a point at the specified distance along the poly, and a vector tangent to the poly at that point.",
     1900, 0, 1, {{"h", 25}, {"dist", 5}, {"pt", 15}, {"tangent", 15}, {"PointAlongPoly", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 16
    {"GetPtInPoly", "Graphic Calculation",
     "Finds a point inside a polyline.",
     1900, 0, 1, {{"h", 25}, {"GetPtInPoly", 14}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 17
    {"RelativeCoords", "Graphic Calculation",
     "Translates a point into a coordinate system defined by 2 other points.",
     1900, 0, 1, {{"pt", 14}, {"begPt", 14}, {"endPt", 14}, {"RelativeCoords", 14}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 18
    {"Eq", "Graphic Calculation",
     "Returns TRUE if the two real numbers are equal within the tolerance.",
     1900, 0, 1, {{"value1", 5}, {"value2", 5}, {"tolerance", 5}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 19
    {"EqPercent", "Graphic Calculation",
     "Returns TRUE if num1 and num2 are equal within the given percent.",
     1900, 0, 1, {{"value1", 5}, {"value2", 5}, {"percent", 5}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 20
    {"EqPt", "Graphic Calculation",
     "Returns TRUE if the 2D points are equal within the tolerance.",
     1900, 0, 1, {{"pt1", 14}, {"pt2", 14}, {"tolerance", 5}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 21
    {"Distance3D", "Graphic Calculation",
     "Returns the 3D distance between two points. Same as Norm.",
     1900, 0, 1, {{"x1", 5}, {"y1", 5}, {"z1", 5}, {"x2", 5}, {"y2", 5}, {"z2", 5}, {"RETURN", 5}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 22
    {"Centroid", "Graphic Calculation",
     "Returns the centroid of the object. Returns false if an unsupported object type is supplied.",
     1900, 0, 1, {{"h", 25}, {"x", 6}, {"y", 6}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 23
    {"Cloud", "Graphic Calculation",
     "Draws a cloud. Varies the billows of the clouds randomly between rMin and rMax. The hFactor is the height of each individual arc in the cloud.",
     1900, 0, 1, {{"h", 25}, {"rMin", 5}, {"rMax", 5}, {"hFactor", 5}, {"convex", 16}, {"removeIntersections", 16}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 24
    {"Stipple", "Graphic Calculation",
     "Greates a group of 'stipple-shapes', objects that fill a 'profile object'",
     1900, 0, 1, {{"hProfileObject", 25}, {"shapeType", 1}, {"density", 1}, {"clipToProfile", 1}, {"minSize", 5}, {"maxSize", 5}, {"minAspectRatio", 5}, {"maxAspectRatio", 5}, {"randomRotate", 16}, {"RETURN", 25}, {nullptr, 1}}},  // 25
    {"ClipPolygon", "Graphic Calculation",
     "Same as IntersectSurface, but improves performance by first checking to see if hClipper is within the bounding box of hPolygon before calling IntersectSurface.",
     1900, 0, 1, {{"hPolygon", 25}, {"hClipper", 25}, {"dFuzz", 5}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 26
    {"CombinePolygons", "Graphic Calculation",
     "Combines two polygons.",
     1900, 0, 1, {{"hPolygonA", 25}, {"hPolygonB", 25}, {"dFuzz", 5}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 27
    {"SubtractPolygon", "Graphic Calculation",
     "Clips one polygon from the other.",
     1900, 0, 1, {{"hMinuedPoly", 25}, {"hSubtrahend", 25}, {"dFuzz", 5}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 28
    {"EqPt2D", "Graphic Calculation",
     "Returns TRUE if the 2D points are equal within the tolerance",
     1900, 0, 1, {{"pt1", 14}, {"pt2", 14}, {"tolerance", 5}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 29
    {"EqPt3D", "Graphic Calculation",
     "Returns TRUE if the 3D points are equal within the tolerance.",
     1900, 0, 1, {{"pt1", 14}, {"pt2", 14}, {"tolerance", 5}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 30
    {"ConvertToArcPolyline", "Graphic Calculation",
     "Convert, within a tolerance, the input polyline into an polyline that uses arcs for the curves",
     1900, 0, 1, {{"hPolygon", 25}, {"dFuzz", 5}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 31
    {"PolyMedialAxis", "Graphic Calculation",
     "Creates a group of lines which represent the weighted medial axis of given polygon.",
     1900, 0, 1, {{"h", 25}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 32
    {"OffsetHandle", "Object Editing",
     "Creates a group of lines which represent the weighted medial axis of given polygon.",
     1900, 0, 1, {{"h", 25}, {"offsetDistance", 5}, {"EdgeRestoration", 16}, {"FilletSharpEdges", 16}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 33
    {"IsWallPeakTop", "Objects - Walls",
     "Returns true if specified peak (by index) of a wall is top.",
     1900, 0, 1, {{"hWall", 25}, {"peakIndex", 1}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 34
    {"GetWallHeight", "Graphic Calculation",
     "Returns the height at the start and at the end of a wall.",
     1900, 0, 0, {{"hWall", 25}, {"dStartTopHght", 6}, {"dStartBotHght", 6}, {"dEndTopHght", 6}, {"dEndBotHght", 6}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 35
    {"CreateUUID", "Utility",
     "Creates a string representing universe unique identifier. The string is in the form: '{00000000-0000-0000-0000-000000000000}'",
     1900, 0, 1, {{"RETURN", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 36
    {"CutProfileHoles", "Graphic Calculation",
     "Cut holes in object geometry described in it's profile group.",
     1900, 0, 0, {{"hWall", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 37
    {"GetZatXY", "Graphic Calculation",
     "Returns the Z elevation of a point X,Y on the specified object. If hObject = NIL then searches all visible objects; hObject = layer - all objects on the layer",
     1900, 0, 1, {{"hObject", 25}, {"X", 5}, {"Y", 5}, {"outZ", 6}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 38
    {"SetToolByName", "Utility",
     "Similar to SetTool, but takes name rather than ID. Supports plug-in tools (but not yet internal tools).",
     1900, 0, 1, {{"toolName", 18}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 39
    {"CallToolByName", "Utility",
     "Similar to CallTool, but takes name rather than ID. Supports plug-in tools (but not yet internal tools).",
     1900, 0, 1, {{"toolName", 18}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 40
    {"FindObjAtPt_Create", "Graphic Calculation",
     "Creates object find for objects at specified point within specified radius. The funtion is capable of iterating",
     1900, 0, 1, {{"hContainer", 25}, {"objOptions", 1}, {"travOptions", 1}, {"locX", 5}, {"locY", 5}, {"pickRadius", 5}, {"RETURN", 3}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 41
    {"FindObjAtPt_Create3D", "Graphic Calculation",
     "Creates object find for objects at specified point within specified radius. The funtion is capable of iterating",
     2500, 0, 1, {{"hContainer", 25}, {"objOptions", 1}, {"travOptions", 1}, {"locX", 5}, {"locY", 5}, {"locZ", 5}, {"pickRadius", 5}, {"RETURN", 3}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 42
    {"FindObjAtPt_GetCount", "Graphic Calculation",
     "Gets the number of objects in the find iterator",
     1900, 0, 1, {{"finderID", 3}, {"RETURN", 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 43
    {"FindObjAtPt_GetObj", "Graphic Calculation",
     "Get an object from the find iterator",
     1900, 0, 1, {{"finderID", 3}, {"objIndex", 1}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 44
    {"FindObjAtPt_Delete", "Graphic Calculation",
     "Deletes the find object iterator",
     1900, 0, 0, {{"finderID", 3}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 45
    {"OffsetPolyN", "Graphic Calculation",
     "Offsets a polygon or polyline. Uses Parasolid to do it. Equivalent of Voronoy based OffsetPoly.",
     1900, 0, 1, {{"h", 25}, {"offsetDistance", 5}, {"smoothCorners", 16}, {"OffsetPoly", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 46
    {"DefineCustomObj", "Objects - Custom",
     "Calls JD_DefineCustomObject for a passed plugin name and preference.",
     1900, 0, 1, {{"pluginName", 18}, {"prefWhen", 1}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 47
    {"CallToolByIndex", "Utility",
     "Similar to CallTool. Takes the internal ID of a tool.",
     1900, 0, 1, {{"toolIndex", 1}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 48
    {"SetToolByIndex", "Utility",
     "Similar to SetTool. Takes the internal ID of a tool.",
     1900, 0, 1, {{"toolIndex", 1}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 49
    {"GetObjectHiddenLine", "Graphic Calculation",
     "Create lines representing the hidden line geometry of the specified object.",
     1900, 0, 1, {{"hGeometry3D", 25}, {"cuttingHeight", 5}, {"bottomOfCutPlane", 16}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 50
    {"CalcPolySegLen", "Graphic Calculation",
     "Calculate the length between two segments of a polygon or polyline",
     1900, 0, 1, {{"hPoly", 25}, {"i1", 1}, {"i2", 1}, {"RETURN", 5}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 51
    {"GetNetAdapterInfo", "Utility",
     "Return information about the network adapter",
     1900, 0, 1, {{"adapterIndex", 1}, {"outMacAddr", 19}, {"RETURN", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 52
    {"ImportResToCurFileN", "Document List Handling",
     "Imports the indicated resource from the specified list to the current file, if it is not already in the current file, and returns the handle to the resource. It will use a callback function to determine how to handle duplicate resouce.",
     1900, 0, 1, {{"listID", 3}, {"index", 3}, {"callback", 37}, {"RETURN", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 53
    {"PointAlongPolyN", "Graphic Calculation",
     "Returns a point at the specified distance along the poly, and a vector tangent to the poly at that point. Similar to PointAlongPoly with an addition of an epsilon value.",
     1900, 0, 1, {{"h", 25}, {"dist", 5}, {"epsilon", 5}, {"pt", 15}, {"tangent", 15}, {"PointAlongPoly", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 54
    {"StringAnsiToMac", "",
     "Converts an ANSI encoded string into a Mac encoded string.",
     1900, 0, 1, {{"string", 18}, {"RESULT", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 55
    {"StringMacToAnsi", "",
     "Converts a Mac encoded string into an ANSI encoded string.",
     1900, 0, 1, {{"string", 18}, {"RESULT", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 56
    {"InstallProgress", "",
     "Hook to allow Installer to update the progress/status bar.",
     1900, 0, 0, {{"status", 18}, {"increment", 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 57
    {"ProgressDlgOpen", "Utility",
     "Show a progress dialog that doesn't interrupt the script. ProgressDlgClose must be used to close the dialog.",
     2000, 0, 0, {{"title", 18}, {"canCancel", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 58
    {"ProgressDlgOpenDelay", "Utility",
     "Show a progress dialog that doesn't interrupt the script. The dialog will be displaed after specified dealy time (in miliseconds). ProgressDlgClose must be used to close the dialog.",
     2000, 0, 0, {{"title", 18}, {"canCancel", 16}, {"delaySec", 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 59
    {"ProgressDlgClose", "Utility",
     "Close the progress dialog opened with ProgressDlgOpen.",
     2000, 0, 0, {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 60
    {"ProgressDlgSetTopMsg", "Utility",
     "Set top message of a progress dialog.",
     2000, 0, 0, {{"message", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 61
    {"ProgressDlgSetBotMsg", "Utility",
     "Set bottom message of a progress dialog.",
     2000, 0, 0, {{"message", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 62
    {"ProgressDlgSetMeter", "Utility",
     "Set progress meter message of a progress dialog.",
     2000, 0, 0, {{"message", 18}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 63
    {"ProgressDlgHasCancel", "Utility",
     "Determine if the dialog has been canceled. The dialog must have cancelation enabled when created.",
     2000, 0, 1, {{"RESULT", 16}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 64
    {"ProgressDlgStart", "Utility",
     "Start a progress context. This defines progress percentage and loop count for ProgressDlgYield calls. LoopCount is fit in the Percentage of the progress",
     2000, 0, 0, {{"Percentage", 5}, {"LoopCount", 3}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 65
    {"ProgressDlgEnd", "Utility",
     "End a progress context started with ProgressDlgStart. This will make the progress jump to the percentage declared when started.",
     2000, 0, 0, {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 66
    {"ProgressDlgYield", "Utility",
     "Increases the progress. This must be called between ProgressDlgStart and ProgressDlgEnd and defines the LoopCount index.",
     2000, 0, 0, {{"count", 3}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 67
    {"Polygonize", "Graphic Calculation",
     "Polygonize polylines and polygons.",
     2300, 0, 1, {{"h", 25}, {"segmentationLength", 5}, {"polygonizeStraight", 16}, {"Polygonize", 25}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},  // 68
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},
};

static_assert(sizeof(kRoutineTable) / sizeof(kRoutineTable[0]) == kRoutineCount + 1);

}  // namespace Geomkit
