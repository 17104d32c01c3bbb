// The document's 3D objects as the host's views show them: triangles and
// lines in document coordinates, every placement applied (the object's own
// matrix and those of the symbols and plug-in objects around it). The plan
// view projects them from above, the 3D view renders them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost::view {

// One drawn 3D object.
struct Surface {
  ObjectId id = 0;
  std::vector<WorldPt3> vertices;
  std::vector<uint32_t> triangles;               // three vertex indices each
  std::vector<std::vector<WorldPt3>> lines;      // open or closed (first point repeated) polylines
  int16_t fillColor = 0, penColor = 255;         // palette indices
  bool filled = true;                            // the faces show their fill colour
  // One per triangle: the colours of the mesh face it is of, where the face
  // carries colours of its own (a solid fill shows its fill background), -1
  // each for a face that carries none (it shows the object's); empty when
  // no face carries any.
  struct FaceColours {
    int16_t fill = -1, pen = -1;
  };
  std::vector<FaceColours> faceColours;
};
// The surface split by the colours its faces show, in the order their first
// triangles come, each part with that fill and pen colour and without face
// colours of its own; the surface whole when no face carries colours.
std::vector<Surface> ByFaceColours(const Surface& s);

// The placement of a container's content in document coordinates: p maps to
// p * m (rows U, V, W, then the offset), as TransformMatrix says.
TransformMatrix Then(const TransformMatrix& first, const TransformMatrix& second);
WorldPt3 Apply(const TransformMatrix& m, const WorldPt3& p);

// Whether the object is one the 3D views draw as a surface (extrudes,
// solids, meshes, sweeps, lofts and surfaces); 3D polygons count as lines.
bool IsSurfaceObject(const Object& o);

// The surface of one object whose container places its content by
// `placement`; false when it shows nothing in 3D.
bool SurfaceOf(const Document& doc, const Object& o, const TransformMatrix& placement, Surface& out);

// Every visible 3D object of the design layers (members of groups, symbols
// and plug-in objects too), in drawing order.
std::vector<Surface> Surfaces(const Document& doc);
// Those of one object standing in a layer (with what it holds).
std::vector<Surface> SurfacesOf(const Document& doc, const Object& o);

// The edges a person sees of a surface: those on the border of its faces
// and those where two faces meet at more than `creaseDegrees`; vertices
// closer than a thousandth of a unit count as one. Pairs of vertex indices.
// With a direction towards the viewer, only the edges beside a face that
// faces the viewer (what a view from that side shows).
std::vector<std::array<uint32_t, 2>> FeatureEdges(const Surface& s, double creaseDegrees = 20,
                                                  const WorldPt3* toViewer = nullptr);

}  // namespace ydhost::view
