/*
 * Builds the box geometry for a node's occlusion query, prints the record for debugging, and on
 * destruction has the render engine, if there still is one, release what it made.
 */
#include "geometryengine/OcclusionQuery.h"

#include "common/DumpIndent.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"

#include <sstream>

namespace Quorv {

OcclusionQuery::~OcclusionQuery()
{
    if (fSystems != nullptr)
        if (IRenderEngine* engine = fSystems->RenderEngineIfAny())
            engine->DeleteOcclusionQuery(*this);
}

void OcclusionQuery::SetBox(const double min[3], const double max[3])
{
    const float x0 = static_cast<float>(min[0]), y0 = static_cast<float>(min[1]), z0 = static_cast<float>(min[2]);
    const float x1 = static_cast<float>(max[0]), y1 = static_cast<float>(max[1]), z1 = static_cast<float>(max[2]);
    // Corner i has max x when bit 0 is set, max y when bit 1 is set, and max z when bit 2 is
    // clear; corner 5 is (x1, y0, z0).
    fVerts = {{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1},
              {x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x1, y1, z0}};
    fIndices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
}

std::string OcclusionQuery::Dump() const
{
    std::ostringstream text;
    text << Indent() << "DUMP OcclusionQuery " << static_cast<const void*>(this) << "\n";
    text << Indent() << "fQueryVBO = " << fQueryVBO << "\n";
    text << Indent() << "fIdxVBO = " << fIdxVBO << "\n";
    text << Indent() << "fQueryVAO = " << fQueryVAO << "\n";
    text << Indent() << "fVerts.size() = " << fVerts.size() << "\n";
    text << Indent() << "fIndices.size() = " << fIndices.size() << "\n";
    text << Indent() << "fTransform = \n";
    DumpDepthScope deeper;
    // The matrix is column-major, so a row takes every fourth element, and the translation stands
    // last in the first three rows.
    for (int row = 0; row < 4; ++row)
        text << Indent() << fTransform[row] << ", " << fTransform[row + 4] << ", " << fTransform[row + 8] << ", "
             << fTransform[row + 12] << "\n";
    return text.str();
}

}  // namespace Quorv
