// The solids a furniture model generates, checked with CGAL on three fixture
// shelves (the default; 3 x 4 with doors and drawers; plinth and scribe): no
// two boards overlap, and the union of all boards has the volume of the part
// list's boards added up.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <functional>

#include "FurnitureModel.h"
#include "ModelSupport.h"
#include "ShelvingFixture.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The part's board: its profile extruded by the material's absolute
// thickness along the profile's normal, placed (what BuildSolid makes).
Mesh BoardMesh(const FurniturePart& part) {
  Mesh mesh;
  const auto& shape = part.GetShape();
  const YDPolygon2D& profile = shape.GetProfile();
  const double t = std::fabs(part.GetMaterial().GetTotalThickness());
  std::vector<Mesh::Vertex_index> bottom, top;
  for (size_t i = 0; i < profile.GetVertexCount(); ++i) {
    const auto v = profile.GetVertexAt(i);
    const auto a = shape.GetPlacement().TransformXYZ(v.x, v.y, 0);
    const auto b = shape.GetPlacement().TransformXYZ(v.x, v.y, t);
    bottom.push_back(mesh.add_vertex(Kernel::Point_3(a.x, a.y, a.z)));
    top.push_back(mesh.add_vertex(Kernel::Point_3(b.x, b.y, b.z)));
  }
  // Profiles run counter-clockwise; the placement may mirror them.
  const size_t n = bottom.size();
  std::vector<Mesh::Vertex_index> cap(bottom.rbegin(), bottom.rend());
  mesh.add_face(cap);
  mesh.add_face(top);
  for (size_t i = 0; i < n; ++i) mesh.add_face(bottom[i], bottom[(i + 1) % n], top[(i + 1) % n], top[i]);
  PMP::triangulate_faces(mesh);
  if (PMP::volume(mesh) < 0) PMP::reverse_face_orientations(mesh);
  return mesh;
}

struct ShelfCase {
  const char* name;
  std::function<void(FurnitureModel&)> setUp;
};

class GenerationSolidsTest : public ShelvingTest {};

TEST_F(GenerationSolidsTest, BoardsNeverOverlapAndTheirUnionIsTheirSum) {
  const ShelfCase cases[] = {
      {"default", [](FurnitureModel&) {}},
      {"3 x 4 with doors and drawers",
       [](FurnitureModel& m) {
         SectionModel& s = *m.GetSectionModel();
         s.SetColumnCount(3);
         s.SetAllColumnWidths(m.GetWidth() / 3);
         for (int c = 0; c < 3; ++c) {
           s.SetBoxCount(c, 4);
           s.SetColumnBoxHeights(c, m.GetCorpusHeight() / 4);
         }
         s.SetColumnFrontKind(0, 3);
         s.SetBoxFrontKind(BoxAddress(1, 0), 6);
         s.SetBoxFrontKind(BoxAddress(2, 3), 1);
       }},
      {"plinth and scribe",
       [](FurnitureModel& m) {
         m.GetPlinthModel()->SetEnabled(true);
         m.GetPlinthModel()->SetHeight(100);
         m.GetScribeModel()->SetEnabled(true);
         m.GetScribeModel()->SetHeight(60);
         m.SetHeight(m.GetHeight());
         SectionModel& s = *m.GetSectionModel();
         s.SetColumnCount(2);
         s.SetAllColumnWidths(m.GetWidth() / 2);
         for (int c = 0; c < 2; ++c) {
           s.SetBoxCount(c, 3);
           s.SetColumnBoxHeights(c, m.GetCorpusHeight() / 3);
         }
       }},
  };
  for (const ShelfCase& c : cases) {
    Registry r;
    FurnitureModel model(1200, 2000, 400);
    model.GetSectionModel()->SetRegistry(&r.registry);
    c.setUp(model);
    model.FitLayoutToSize();
    FurniturePartList parts;
    FurnitureFittingList fittings;
    model.CreateParts(parts, fittings);
    ASSERT_GE(parts.size(), 5u) << c.name;
    std::vector<Mesh> boards;
    double sum = 0;
    for (const auto& p : parts) {
      boards.push_back(BoardMesh(*p));
      const double area = std::fabs(p->GetShape().GetProfile().GetSignedArea());
      const double volume = area * std::fabs(p->GetMaterial().GetTotalThickness());
      EXPECT_NEAR(PMP::volume(boards.back()), volume, volume * 1e-9) << c.name << " " << p->GetName().GetStdString();
      sum += volume;
    }
    const auto names = PartNames(parts);
    double overlapSum = 0;
    for (size_t i = 0; i < boards.size(); ++i)
      for (size_t j = i + 1; j < boards.size(); ++j) {
        Mesh a = boards[i], b = boards[j], both;
        if (!CGAL::Polygon_mesh_processing::do_intersect(a, b)) continue;
        if (!PMP::corefine_and_compute_intersection(a, b, both)) continue;
        const double overlap = PMP::volume(both);
        overlapSum += overlap;
        EXPECT_LT(overlap, 1e-6) << c.name << ": " << names[i] << " and " << names[j];
      }
    // With every pairwise overlap measured as nil, the union's volume lies
    // between the sum less the overlaps and the sum (inclusion-exclusion):
    // the boards fill exactly their part list's volume.
    EXPECT_LT(overlapSum, sum * 1e-9) << c.name;
  }
}

}  // namespace
