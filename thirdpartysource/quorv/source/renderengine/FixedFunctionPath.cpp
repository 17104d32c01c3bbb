/*
 * Draws objects through OpenGL's fixed-function pipeline, with lights, matrices and vertex arrays
 * handed to GL directly. SetupFixedFunctionLights saves the matrices and attributes, sets up the
 * lights and returns their count; RenderFixedFunctionObject then draws one object per call with
 * that count, and ResetFixedFunctionState restores what was saved. Set-up and reset must be
 * paired, because each pushes or pops the same GL stacks. The RenderEngine methods at the end wrap
 * these steps, supplying the light lists and the highlight styles that the engine holds.
 */
#include "renderengine/FixedFunctionPath.h"

#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "graphicsengine/Material.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "renderengine/LightSet.h"
#include "renderengine/RenderEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quorv {

namespace {

// The number of lights that every fixed-function OpenGL offers at least.
constexpr int32_t kMaxLights = 8;
// The masked bits are used unshifted as the key into the highlight styles: flags 0x408 give key
// 0x8. Zero means not highlighted.
constexpr int32_t kHighlightMask = 0x1F8;
// Lets a highlighted instance draw its solids too; without this bit they are left out.
constexpr int32_t kDrawBothWithHighlight = 0x400;

// Column-major a x b.
void Multiply(const double a[16], const double b[16], double out[16])
{
    // The output is written while both inputs are still being read, so it must not be the same
    // array as either of them.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

// The last detail level of the mesh that has vertices, or null.
const DetailLevel* LastLevelWithVertices(const Mesh& mesh)
{
    // The returned pointer refers into the mesh's own level list; the point drawing below
    // subtracts the list's start from it to get the level's index.
    for (auto it = mesh.fDetailLevels.rbegin(); it != mesh.fDetailLevels.rend(); ++it)
        if (!it->fPositions.empty())
            return &*it;
    return nullptr;
}

// De-emphasized colours are pale and faint.
std::array<float, 4> Adjusted(std::array<float, 4> colour, bool deEmphasized)
{
    if (deEmphasized) {
        // A channel of 0.2 becomes 0.35 and one of 1 becomes 0.75, while an alpha of 1 drops to
        // 0.2.
        for (int c = 0; c < 3; ++c)
            colour[static_cast<size_t>(c)] = (colour[static_cast<size_t>(c)] + 0.5f) * 0.5f;
        colour[3] *= 0.2f;
    }
    return colour;
}

std::array<float, 4> ColourOf(const Mesh& mesh)
{
    return {mesh.fColor[0], mesh.fColor[1], mesh.fColor[2], mesh.fColor[3]};
}

void DrawIndices(const DetailLevel& level, bool lines)
{
    // The indices are passed as a plain memory address, and GL reads them and the arrays set by
    // the pointer calls during this call. Those arrays must therefore still exist here.
    GL::DrawElements(lines ? GL::PrimitiveMode::LINES : GL::PrimitiveMode::TRIANGLES,
                     static_cast<GLsizei>(level.fIndices.size()), GL::IndexType::UNSIGNED_INT, level.fIndices.data());
}

}  // namespace

int32_t FixedFunctionPath::SetupFixedFunctionLights(const double matrix[16], const LightList* spotList,
                                                    const LightList* directionalList, const LightList* pointList,
                                                    bool lightsEnabled)
{
    // The attribute push below does not cover the matrix stacks, so both matrices are pushed by
    // hand. GL transforms a light position by the current model-view matrix; the identity loaded
    // here keeps the positions computed below as they are.
    GL::MatrixMode(GL::MatrixMode::PROJECTION);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::MatrixMode(GL::MatrixMode::MODELVIEW);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::PushAttrib(GL::AttribMask::ALL_ATTRIB_BITS);
    GL::PushClientAttrib(GL::ClientAttribMask::CLIENT_ALL_ATTRIB_BITS);
    GL::ShadeModel(GL::ShadingModel::SMOOTH);
    // With culling off both sides of a triangle are drawn, which is why the lit solids below ask
    // for two-sided lighting.
    GL::Disable(GL::Capability::CULL_FACE);
    if (ShaderPathInUse()) {
        // A bound program would replace the fixed pipeline, and a bound array buffer would make GL
        // take the addresses given to VertexPointer as offsets into it.
        GL::UseProgram(0);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
        GL::BindVertexArray(0);
    }
    // Lights are only configured in this method. RenderFixedFunctionObject enables the first ones
    // up to the returned count, so leftovers must be off.
    for (int i = 0; i < kMaxLights; ++i)
        GL::DisableLight(i);
    GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    if (directionalList != nullptr) {
        const auto& a = directionalList->fAmbient;
        // The ambient colour is scaled by its fourth component: (0.5, 0.5, 0.5, 0.2) gives 0.1 per
        // channel. Alpha stays 1.
        ambient[0] = a[0] * a[3], ambient[1] = a[1] * a[3], ambient[2] = a[2] * a[3];
    }
    GL::LightModelfv(GL::LightModelVectorParameter::LIGHT_MODEL_AMBIENT, ambient);
    static const GLfloat kNone[4] = {0, 0, 0, 0};
    auto empty = [](const LightList* list) { return list == nullptr || list->fCount <= 0; };
    int32_t count = 0;
    // The default lights depend only on the lists being empty, not on lightsEnabled. If lists have
    // entries but lighting is disabled, the count stays 0 and only the ambient term lights the
    // scene.
    if (empty(spotList) && empty(directionalList) && empty(pointList)) {
        // The two default lights: one from the eye, one from the upper left.
        static const GLfloat kDiffuse0[4] = {0.4f, 0.4f, 0.4f, 1}, kPosition0[4] = {0, 0, 1, 0};
        // A fourth component of 0 makes the light directional. The positions skip the matrix
        // argument, so these lights stay fixed to the eye.
        static const GLfloat kDiffuse1[4] = {0.5f, 0.5f, 0.5f, 1}, kPosition1[4] = {-1, 1, 1, 0};
        const GLfloat* diffuse[2] = {kDiffuse0, kDiffuse1};
        const GLfloat* position[2] = {kPosition0, kPosition1};
        for (int i = 0; i < 2; ++i) {
            const int light = i;
            GL::Lightfv(light, GL::LightVectorParameter::AMBIENT, kNone);
            GL::Lightfv(light, GL::LightVectorParameter::DIFFUSE, diffuse[i]);
            // GL's light 0 starts with a white specular colour, so it has to be cleared
            // explicitly.
            GL::Lightfv(light, GL::LightVectorParameter::SPECULAR, kNone);
            GL::Lightfv(light, GL::LightVectorParameter::POSITION, position[i]);
        }
        count = 2;
    } else if (lightsEnabled) {
        auto add = [&](const LightList* list, int kind) {  // 0 spot, 1 directional, 2 point
            if (list == nullptr)
                return;
            // A list's count and its vectors come from the scene and may
            // disagree: an entry a vector lacks takes a neutral value rather
            // than being read past the vector's end, and a cone cosine out of
            // range would give GL an invalid cut-off.
            for (int64_t i = 0; i < list->fCount && count < kMaxLights; ++i) {
                const size_t k = static_cast<size_t>(i);
                const int light = static_cast<int>(count);
                static const GLfloat kAmbient[4] = {0, 0, 0, 1};
                GL::Lightfv(light, GL::LightVectorParameter::AMBIENT, kAmbient);
                const std::array<float, 4> c = k < list->fColors.size() ? list->fColors[k] : std::array<float, 4>{};
                // The fourth component scales all channels: (1, 0.5, 0, 0.5) gives (0.5, 0.25, 0,
                // 0.25). A missing colour is all zero, so that light adds nothing.
                const GLfloat diffuse[4] = {c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3] * c[3]};
                GL::Lightfv(light, GL::LightVectorParameter::DIFFUSE, diffuse);
                GL::Lightfv(light, GL::LightVectorParameter::SPECULAR, kNone);
                const std::array<double, 4> p = k < list->fPositions.size() ? list->fPositions[k]
                                                                             : std::array<double, 4>{0, 0, 1, 0};
                GLfloat position[4];
                // A column-major matrix times the position. With p[3] = 0 the translation in
                // elements 12 to 14 drops out, as a directional light needs.
                for (int r = 0; r < 4; ++r)
                    position[r] = static_cast<GLfloat>(matrix[r] * p[0] + matrix[4 + r] * p[1] + matrix[8 + r] * p[2] +
                                                       matrix[12 + r] * p[3]);
                GL::Lightfv(light, GL::LightVectorParameter::POSITION, position);
                if (kind == 0) {
                    const std::array<double, 3> d =
                        k < list->fDirections.size() ? list->fDirections[k] : std::array<double, 3>{0, 0, -1};
                    GLfloat direction[3];
                    // A direction is only turned, so the translation column is left out.
                    for (int r = 0; r < 3; ++r)
                        direction[r] = static_cast<GLfloat>(matrix[r] * d[0] + matrix[4 + r] * d[1] + matrix[8 + r] * d[2]);
                    GL::Lightfv(light, GL::LightVectorParameter::SPOT_DIRECTION, direction);
                    // The second spot value is the cosine of the cone's half angle, which GL wants
                    // in degrees: 0.5 gives 60. A missing one counts as -1, meaning 180 degrees
                    // and no cone.
                    const float cosine = k < list->fSpotData.size() ? list->fSpotData[k][1] : -1.0f;
                    GL::Lightf(light, GL::LightParameter::SPOT_CUTOFF,
                               std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.295776f);
                    GL::Lightf(light, GL::LightParameter::SPOT_EXPONENT, 3.0f);
                } else {
                    // A cut-off of 180 switches the cone off, so the light shines in all
                    // directions.
                    GL::Lightf(light, GL::LightParameter::SPOT_CUTOFF, 180.0f);
                    GL::Lightf(light, GL::LightParameter::SPOT_EXPONENT, 0.0f);
                }
                // With GL's default constant term of 1, an attenuated light at distance 10 is
                // divided by 1 + 0.01 + 0.1 = 1.11. GL ignores these factors for directional
                // lights.
                const bool attenuated = k < list->fAttenuations.size() && list->fAttenuations[k] == 1.0f;
                GL::Lightf(light, GL::LightParameter::LINEAR_ATTENUATION, attenuated ? 0.001f : 0.0f);
                GL::Lightf(light, GL::LightParameter::QUADRATIC_ATTENUATION, attenuated ? 0.001f : 0.0f);
                ++count;
            }
        };
        add(spotList, 0);
        add(directionalList, 1);
        add(pointList, 2);
    }
    // Texturing starts off; SetFixedFunctionTexCoords turns it on for single point meshes, and the
    // drawing loop turns it off again.
    GL::Disable(GL::Capability::TEXTURE_2D);
    GL::Disable(GL::Capability::TEXTURE_1D);
    return count;
}

void FixedFunctionPath::RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance,
                                                  const Camera& camera, uint16_t displayMode, int32_t lightCount,
                                                  bool deEmphasized, std::map<int32_t, HighlightStyle>& styles)
{
    if (instance.fKind == 3)
        return;
    // A null transform means identity, so the object then sits at the origin.
    const double* transform = instance.fTransformPtr;
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double position[3] = {transform != nullptr ? transform[12] : 0, transform != nullptr ? transform[13] : 0,
                                transform != nullptr ? transform[14] : 0};
    // Only the first point mesh is asked for the flag, and its answer turns the whole object.
    const bool faces = !object.fPoint.empty() && (object.fPoint.front().fFlags & 0x200) != 0;
    if (object.fAutoScaleSize > 0 || faces) {
        const Matrix3 turn = camera.BillboardTransform(position, false, faces, object.fAutoScaleSize);
        // Copies the 3 by 3 turn into the upper left of the 4 by 4 matrix, column by column; the
        // rest stays identity.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                model[c * 4 + r] = turn[static_cast<size_t>(c * 3 + r)];
    }
    if (transform != nullptr) {
        double placed[16];
        // The turn stands on the right, so it acts about the object's own origin before the
        // transform places it. The separate output array is needed because Multiply cannot work in
        // place.
        Multiply(transform, model, placed);
        std::copy(placed, placed + 16, model);
    }
    // Copies, so the box stored in the object stays as it is. An object outside the view returns
    // before any GL call is made.
    double center[3] = {object.fCenter[0], object.fCenter[1], object.fCenter[2]};
    double halfSize[3] = {object.fHalfSize[0], object.fHalfSize[1], object.fHalfSize[2]};
    if (ClassifyBox(camera, model, center, halfSize, false) == kBoxOutside)
        return;
    // Overwrites the matrices pushed by the set-up, so each object starts afresh and needs no push
    // of its own.
    GL::MatrixMode(GL::MatrixMode::PROJECTION);
    GL::LoadMatrixd(camera.fProjectionMatrix);
    GL::MatrixMode(GL::MatrixMode::MODELVIEW);
    double modelView[16];
    Multiply(camera.fViewMatrix, model, modelView);
    GL::LoadMatrixd(modelView);

    const int32_t highlight = instance.fFlags & kHighlightMask;
    // The map's operator[] adds a default style for a key not yet set, so an unknown highlight
    // still draws, and the caller's map may grow.
    const HighlightStyle style = highlight != 0 ? styles[highlight] : HighlightStyle{};
    const bool both = (instance.fFlags & kDrawBothWithHighlight) != 0;
    // An object with only solids or only wires shows them in every display mode when not
    // highlighted. With both, bits 0x3 select solids and 0x4 wires, so mode 4 gives wires alone. A
    // highlight always selects the wires, and the solids only with the extra bit.
    const bool solids = !object.fSolid.empty() &&
                        ((highlight != 0 && both) ||
                         (highlight == 0 && (object.fWire.empty() || (displayMode & 0x3) != 0)));
    const bool wires = highlight != 0 || (!object.fWire.empty() && (object.fSolid.empty() || (displayMode & 0x4) != 0));

    if (solids) {
        // Highlighted and de-emphasized solids are flat, so their colour comes out exactly as set
        // by Color4f.
        const bool lit = !deEmphasized && highlight == 0;
        if (lit) {
            GL::Enable(GL::Capability::LIGHTING);
            GL::LightModeli(GL::LightModelParameter::LIGHT_MODEL_TWO_SIDE, 1);
            // The count from the set-up is also the range of configured lights; a higher one would
            // enable lights without settings.
            for (int32_t i = 0; i < std::min(lightCount, kMaxLights); ++i)
                GL::EnableLight(i);
        } else {
            GL::Disable(GL::Capability::LIGHTING);
        }
        GL::EnableClientState(GL::ClientArray::VERTEX_ARRAY);
        GL::EnableClientState(GL::ClientArray::NORMAL_ARRAY);
        for (const Mesh& mesh : object.fSolid) {
            const DetailLevel* level = LastLevelWithVertices(mesh);
            if (level == nullptr)
                continue;
            const std::array<float, 4> colour = Adjusted(highlight != 0 ? style.fSolidColor : ColourOf(mesh), deEmphasized);
            GL::Color4f(colour[0], colour[1], colour[2], colour[3]);
            bool depthOff = false;
            // Lit drawing takes its colour from the material and unlit drawing from Color4f. Kind
            // 0 always writes depth and kind 2 never does; any other kind writes it only above an
            // alpha of 0.99, so that translucent surfaces do not hide what is drawn after them.
            if (instance.fKind == 0) {
                const GLfloat material[4] = {mesh.fColor[0], mesh.fColor[1], mesh.fColor[2], mesh.fColor[3]};
                GL::Materialfv(GL::Face::FRONT_AND_BACK, GL::MaterialVectorParameter::AMBIENT_AND_DIFFUSE, material);
            } else if (instance.fKind == 2) {
                static const GLfloat kGrey[4] = {1, 1, 1, 0.2f};
                GL::Materialfv(GL::Face::FRONT_AND_BACK, GL::MaterialVectorParameter::AMBIENT_AND_DIFFUSE, kGrey);
                depthOff = true;
            } else {
                depthOff = mesh.fColor[3] <= 0.99f;
            }
            if (depthOff)
                GL::DepthMask(false);
            GL::VertexPointer(3, GL::VertexType::DOUBLE, 0, level->fPositions.data());
            // A mesh's normals come from its maker and may be fewer than its
            // vertices: GL would read past their end, so such a level is drawn
            // without normals.
            if (level->fNormals.size() == level->fPositions.size())
                GL::NormalPointer(GL::NormalType::DOUBLE, 0, level->fNormals.data());
            else
                GL::DisableClientState(GL::ClientArray::NORMAL_ARRAY);
            // Auto-scaling puts a scale into the model-view matrix, which would change the length
            // of the normals and so the brightness; GL undoes it with this switch.
            if (object.fAutoScaleSize > 0)
                GL::Enable(GL::Capability::RESCALE_NORMAL);
            DrawIndices(*level, mesh.fKind == 1);
            // Puts the normal array, scaling and depth writes back to what the next mesh expects,
            // whichever of them this one changed.
            GL::Disable(GL::Capability::RESCALE_NORMAL);
            GL::EnableClientState(GL::ClientArray::NORMAL_ARRAY);
            if (depthOff)
                GL::DepthMask(true);
        }
    }
    // Wires and point meshes: unlit, in the mesh colour or the style's.
    std::vector<std::array<double, 3>> points;
    // Declared outside the lambda so that the memory is reused from mesh to mesh and is still
    // there when GL reads it in DrawIndices.
    std::vector<std::array<double, 4>> homogeneous;
    double viewProjection[16], clip[16];
    Multiply(camera.fProjectionMatrix, camera.fViewMatrix, viewProjection);
    // Projection times view times model. Only the bottom row, elements 3, 7, 11 and 15, is used,
    // to compute each point's w.
    Multiply(viewProjection, model, clip);
    // Shared by two passes: the wire list, and the point list with pointMeshes set, which adds
    // texturing and allows triangles.
    auto unlit = [&](const GraphicObject::MeshList& meshes, bool pointMeshes) {
        GL::EnableClientState(GL::ClientArray::VERTEX_ARRAY);
        GL::DisableClientState(GL::ClientArray::NORMAL_ARRAY);
        GL::Disable(GL::Capability::LIGHTING);
        for (const Mesh& mesh : meshes) {
            // Mirrors the rule for solids: in a highlighted instance without the extra bit, point
            // meshes of kind 0 are left out.
            if (pointMeshes && !(mesh.fKind != 0 || highlight == 0 || both))
                continue;
            const DetailLevel* level = LastLevelWithVertices(mesh);
            if (level == nullptr)
                continue;
            GL::LineWidth(mesh.fLineWeight + (highlight != 0 ? style.fExtraLineWidth : 0.0f));
            GL::Enable(GL::Capability::LINE_SMOOTH);
            // Under a highlight, wires and line-like point meshes take the style's wire colour,
            // and the other point meshes its solid colour.
            const std::array<float, 4>& chosen =
                highlight == 0 ? ColourOf(mesh)
                               : ((!pointMeshes || mesh.fKind == 1) ? style.fWireColor : style.fSolidColor);
            const std::array<float, 4> colour = Adjusted(highlight == 0 ? ColourOf(mesh) : chosen, deEmphasized);
            GL::Color4f(colour[0], colour[1], colour[2], colour[3]);
            // Far from the origin GL's single precision moves lines by
            // pixels: the camera then has the points transformed here, in
            // doubles, and they are drawn under identity matrices.
            const bool onCPU = camera.NeedsDoublePrecision(level->fPositions.data(), model);
            if (onCPU) {
                // The positions are a flat list of x, y, z, so nine values make three points.
                points.resize(level->fPositions.size() / 3);
                for (size_t i = 0; i < points.size(); ++i)
                    std::copy_n(level->fPositions.data() + i * 3, 3, points[i].begin());
                const std::vector<std::array<double, 3>>& placed = camera.TransformPoints(points, model);
                // The transform keeps the affine part only: under a
                // perspective camera each point also takes its clip w, so
                // that GL still divides and the line lands where the
                // matrices would have put it (w is 1 for orthographic views).
                homogeneous.resize(placed.size());
                for (size_t i = 0; i < placed.size(); ++i) {
                    const std::array<double, 3>& p = points[i];
                    std::copy(placed[i].begin(), placed[i].end(), homogeneous[i].begin());
                    // Uses the untransformed point, because the clip matrix already contains the
                    // model. A bottom row of (0, 0, -1, 10) and the point (1, 2, 3) give w = 7.
                    homogeneous[i][3] = clip[3] * p[0] + clip[7] * p[1] + clip[11] * p[2] + clip[15];
                }
                GL::VertexPointer(4, GL::VertexType::DOUBLE, 0, homogeneous.data());
                // The points are already transformed, so leaving the matrices in place would apply
                // them twice. The enum keyword is needed because GL::MatrixMode is also a
                // function.
                for (enum GL::MatrixMode matrices : {GL::MatrixMode::PROJECTION, GL::MatrixMode::MODELVIEW}) {
                    GL::MatrixMode(matrices);
                    GL::PushMatrix();
                    GL::LoadIdentity();
                }
            } else {
                GL::VertexPointer(3, GL::VertexType::DOUBLE, 0, level->fPositions.data());
            }
            // The result is not needed: a mesh that gets no texture is still drawn, in its plain
            // colour.
            if (pointMeshes)
                SetFixedFunctionTexCoords(mesh, static_cast<size_t>(level - mesh.fDetailLevels.data()));
            DrawIndices(*level, !pointMeshes || mesh.fKind == 1);
            // Undone for every point mesh, textured or not, so the next one does not inherit
            // texture or coordinates that belong to this one.
            if (pointMeshes) {
                GL::Disable(GL::Capability::TEXTURE_2D);
                GL::DisableClientState(GL::ClientArray::TEXTURE_COORD_ARRAY);
            }
            if (onCPU) {
                // Must follow the draw call. The two matrices have separate stacks, so the order
                // of the pops does not matter.
                for (enum GL::MatrixMode matrices : {GL::MatrixMode::PROJECTION, GL::MatrixMode::MODELVIEW}) {
                    GL::MatrixMode(matrices);
                    GL::PopMatrix();
                }
            }
        }
        GL::Disable(GL::Capability::LINE_SMOOTH);
    };
    if (wires)
        unlit(object.fWire, false);
    // Point meshes ignore the display mode and come after the solids and wires.
    if (!object.fPoint.empty())
        unlit(object.fPoint, true);
}

bool FixedFunctionPath::SetFixedFunctionTexCoords(const Mesh& mesh, size_t index)
{
    // All checks come before the first GL call, so a false result leaves the GL state as it was.
    const Material* material = mesh.fMaterialRecord;
    const ImageTexture* texture = material != nullptr ? material->fColorTexture.get() : nullptr;
    if (texture == nullptr || !texture->HasGLTexture() || index >= mesh.fTexCoords.size() ||
        index >= mesh.fDetailLevels.size())
        return false;
    // GL reads two coordinates for every vertex it draws: a shorter list
    // would have it read past the end, so such a mesh stays untextured.
    const std::vector<float>& coordinates = mesh.fTexCoords[index];
    if (coordinates.size() < 2 * mesh.fDetailLevels[index].VertexCount())
        return false;
    GL::Enable(GL::Capability::TEXTURE_2D);
    // The coordinate array and the texture each have their own active unit; both must select the
    // same one for the two to match.
    GL::ClientActiveTexture(0);
    GL::EnableClientState(GL::ClientArray::TEXTURE_COORD_ARRAY);
    GL::ActiveTexture(0);
    texture->Bind();
    // The coordinates are divided by the texture's extent in u and v into a
    // scratch copy, which GL reads when the mesh is drawn. An extent of no
    // width (or not a number) leaves its axis as it is rather than dividing
    // by zero.
    thread_local std::vector<float> scratch;
    // Clearing keeps the memory for the next mesh. The buffer is shared by all calls on a thread
    // and GL holds only its address, so a mesh must be drawn before this method runs again.
    scratch.clear();
    scratch.reserve(coordinates.size());
    const float uSpan = texture->uMax - texture->uMin, vSpan = texture->vMax - texture->vMin;
    // Each axis is scaled on its own: with a span of 4 in u, a coordinate of 2 becomes 0.5.
    const float uDivisor = std::isfinite(uSpan) && uSpan != 0 ? uSpan : 1;
    const float vDivisor = std::isfinite(vSpan) && vSpan != 0 ? vSpan : 1;
    // Works in pairs; an odd value at the end is dropped, which still leaves two for every vertex
    // after the check above.
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        scratch.push_back(coordinates[i] / uDivisor);
        scratch.push_back(coordinates[i + 1] / vDivisor);
    }
    GL::TexCoordPointer(2, GL::TexCoordType::FLOAT, 0, scratch.data());
    return true;
}

void FixedFunctionPath::ResetFixedFunctionState(int32_t lightCount)
{
    GL::DisableClientState(GL::ClientArray::VERTEX_ARRAY);
    GL::DisableClientState(GL::ClientArray::NORMAL_ARRAY);
    GL::Disable(GL::Capability::LIGHTING);
    // Takes the same count as the drawing calls, so every light they enabled is switched off.
    for (int32_t i = 0; i < std::min(lightCount, kMaxLights); ++i)
        GL::DisableLight(i);
    // Undoes the set-up in reverse. Without a matching set-up these pops would take entries that
    // belong to other code, and a set-up without this reset leaves its entries on stacks of
    // limited depth.
    GL::PopClientAttrib();
    GL::PopAttrib();
    GL::MatrixMode(GL::MatrixMode::PROJECTION);
    GL::PopMatrix();
    GL::MatrixMode(GL::MatrixMode::MODELVIEW);
    GL::PopMatrix();
}

void RenderEngine::SetupFixedFunctionLights(const double matrix[16], int32_t* count)
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A null matrix counts as identity, so the lights are then taken as already being in eye
    // space.
    const int32_t lights = fFixedFunction.SetupFixedFunctionLights(matrix != nullptr ? matrix : kIdentity, fSpotList,
                                                                   fDirectionalList, fPointList,
                                                                   fFixedLightingEnabled);
    // The count is optional here, yet the drawing and reset calls need it as their lights
    // argument.
    if (count != nullptr)
        *count = lights;
    if (ShaderPathInUse()) {
        // The set-up unbound the program and the vertex array behind the
        // state records: the next pass must bind its own again.
        fActiveProgram.reset();
        // Only the last entry is changed, since it stands for the current binding; the entries
        // below it are kept.
        if (fGLStateMgr && !fGLStateMgr->fVAO.empty())
            fGLStateMgr->fVAO.back() = 0;
    }
}

void RenderEngine::RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, Camera& camera,
                                     uint16_t displayMode, int32_t lights, uint8_t option)
{
    // Any option other than 0 draws the object de-emphasized. The styles go by reference, so a
    // lookup of an unknown highlight adds a default entry to the engine's own map.
    fFixedFunction.RenderFixedFunctionObject(object, instance, camera, displayMode, lights, option != 0,
                                             fHighlightStyles);
}

void RenderEngine::ResetFixedFunctionState(int32_t lights)
{
    fFixedFunction.ResetFixedFunctionState(lights);
}

bool RenderEngine::SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float widening)
{
    // Replaces any earlier style with this key. Drawing looks styles up by the flag bits within
    // 0x1F8, so a key with other bits set is never found. Both colours must point to four floats,
    // and their order here has to follow the members of HighlightStyle.
    fHighlightStyles[key] = HighlightStyle{{line[0], line[1], line[2], line[3]}, {fill[0], fill[1], fill[2], fill[3]},
                                           widening};
    return true;
}

}  // namespace Quorv
