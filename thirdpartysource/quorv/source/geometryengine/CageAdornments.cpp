/*
 * Keeps a copy of the host's cage settings, turns its two weight tables into small ramp textures,
 * and codes mesh corners for the cage display. Settings are pulled through the getters of a source
 * object, first in full at construction and later by change bits. The textures read the tables
 * inside the settings object, so a changed table only needs another upload. The corner coding is
 * separate from the settings and works directly on a level's vertex and index lists.
 */
#include "geometryengine/CageAdornments.h"

#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"
#include "gl/ImageTexture.h"

#include <cstring>

namespace Quorv {

void ICageAttributes::GetVertexWeightColors(float colors[10][3])
{
    static const float kColors[10][3] = {{1, 0, 0},     {0.7f, 0.7f, 0}, {0, 1, 0}, {0, 0.7f, 0.7f}, {0, 0, 1},
                                         {0.7f, 0, 0.7f}, {1, 0, 0},     {0.7f, 0.7f, 0}, {0, 1, 0}, {0, 1, 0}};
    std::memcpy(colors, kColors, sizeof kColors);
}

void ICageAttributes::GetVertexWeightFactors(float factors[10])
{
    static const float kFactors[10] = {2.0f, 1.95f, 1.8f, 1.7f, 1.5f, 1.2f, 0.9f, 0.3f, 0.2f, 0.1f};
    std::memcpy(factors, kFactors, sizeof kFactors);
}

CageAttributes::CageAttributes()
{
    // The base class getters answer the default values, so a plain instance serves as the source.
    ICageAttributes defaults;
    Fill(defaults);
}

CageAttributes::CageAttributes(ICageAttributes& source)
{
    Fill(source);
}

void CageAttributes::Fill(ICageAttributes& source)
{
    // No ramp exists yet, so nothing is uploaded.
    Refill(source, 0x70);
}

// The changed table is overwritten in place before its upload, because the texture's pixel pointer
// leads to that same table. Before CreateTextures has run both pointers are null and just the
// tables change.
void CageAttributes::Refill(ICageAttributes& source, uint8_t changes)
{
    if ((changes & 0x40) != 0) {
        source.GetCageAlpha(fCageAlpha);
        source.GetNumSelectionPoints(fNumSelectionPoints);
        source.GetSelectionP0(fSelectionP0);
        source.GetSelectionP1(fSelectionP1);
        source.GetSelectionP2(fSelectionP2);
        source.GetSelectionColor(fSelectionColor);
        source.GetSelectionFactor(fSelectionFactor);
        source.GetVertexColor(fVertexColor);
        source.GetVertexFactor(fVertexFactor);
        source.GetEdgeColor(fEdgeColor);
        source.GetEdgeFactor(fEdgeFactor);
        source.GetMaxWeightDistance(fMaxWeightDistance);
    }
    if ((changes & 0x10) != 0) {
        source.GetVertexWeightColors(fVertexWeightColors);
        if (fWeightColorTexture)
            fWeightColorTexture->BindAndUpload(false);
    }
    if ((changes & 0x20) != 0) {
        source.GetVertexWeightFactors(fVertexWeightFactors);
        if (fWeightFactorTexture)
            fWeightFactorTexture->BindAndUpload(false);
    }
}

CageAttributes::~CageAttributes()
{
    ReleaseImageTexture(fWeightColorTexture);
    ReleaseImageTexture(fWeightFactorTexture);
}

void CageAttributes::CreateTextures(Systems* owner)
{
    // Both ramps are 10 x 1 textures of 32-bit floats made over the record's
    // own tables, which they neither copy nor own: the colours as RGB, the
    // factors as one red channel; both are stored as RGBA floats, unclamped.
    auto make = [owner](void* table, GL::PixelFormat layout, uint64_t bytesPerTexel) {
        auto* texture = new ImageTexture(owner);
        texture->fWidth = 10;
        texture->fHeight = 1;
        // One row holds ten texels: 120 bytes for the colours and 40 for the factors.
        texture->fRowBytes = 10 * bytesPerTexel;
        texture->fInternalFormat = 12;
        texture->fFormat = layout;
        texture->fPixelType = GL::PixelType::FLOAT;
        texture->fPixels = table;
        texture->fOwnsPixels = false;
        texture->BindAndUpload(false);
        return texture;
    };
    // A repeated call replaces the earlier pair, so the old textures are given up before their
    // pointers are overwritten.
    ReleaseImageTexture(fWeightColorTexture);
    ReleaseImageTexture(fWeightFactorTexture);
    fWeightColorTexture = make(fVertexWeightColors, GL::PixelFormat::RGB, 12);
    fWeightFactorTexture = make(fVertexWeightFactors, GL::PixelFormat::RED, 4);
}

namespace {

// The codes 0, 1 and 2 add up to 3, so two different ones leave the third: 0 and 2 give 1. Equal
// codes, or one still at -1, give 1.
int32_t ThirdCode(int32_t x, int32_t y)
{
    if (x != y && x >= 0 && x <= 2 && y >= 0 && y <= 2)
        return 3 - x - y;
    return 1;
}

}  // namespace

void InteractiveObjectSupport::OrganizeCageMeshIndicators(DetailLevel& level)
{
    std::vector<CageCorner>& corners = level.fCageCorners;
    corners.resize(level.VertexCount());
    std::vector<uint32_t>& indices = level.fIndices;
    // An index list that is not whole triangles is left as it is, with the corner list sized but
    // no codes given.
    if (indices.size() % 3 != 0)
        return;
    const bool withSecond = !level.fNormals.empty();
    for (size_t i = 0; i < indices.size(); i += 3) {
        uint32_t d = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (d >= corners.size() || b >= corners.size() || c >= corners.size()) {
            VERIFYMSG("Quorv::InteractiveObjectSupport::OrganizeCageMeshIndicators", __LINE__, false,
                      "One of these indices does not correspond with a vertex.");
            // The bad triangle keeps its indices and the loop goes on with the next one.
            continue;
        }
        // A triangle with no coded corner starts a fresh 0, 1, 2 pattern. Later triangles take
        // over the codes of the vertices they share, so the result depends on the order of the
        // triangles.
        if (corners[d].fCode == -1 && corners[b].fCode == -1 && corners[c].fCode == -1) {
            corners[d].fCode = 0;
            corners[b].fCode = 1;
            corners[c].fCode = 2;
            corners[d].fIndex = static_cast<int32_t>(d);
            corners[b].fIndex = static_cast<int32_t>(b);
            corners[c].fIndex = static_cast<int32_t>(c);
        }
        // Corners are filled one after another, so each later one sees the codes just given. A
        // corner that is already coded is never recoded here, since earlier triangles rely on it.
        if (corners[d].fCode == -1) {
            corners[d].fCode = ThirdCode(corners[b].fCode, corners[c].fCode);
            corners[d].fIndex = static_cast<int32_t>(d);
        }
        if (corners[b].fCode == -1) {
            corners[b].fCode = ThirdCode(corners[d].fCode, corners[c].fCode);
            corners[b].fIndex = static_cast<int32_t>(b);
        }
        if (corners[c].fCode == -1) {
            corners[c].fCode = ThirdCode(corners[d].fCode, corners[b].fCode);
            corners[c].fIndex = static_cast<int32_t>(c);
        }
        // Replaces vertex v (seen from p and q) with a duplicate of a free code.
        auto replace = [&](uint32_t v, uint32_t p, uint32_t q) {
            int32_t code = ThirdCode(corners[p].fCode, corners[q].fCode);
            // This happens when p and q both have code 1, as ThirdCode answers 1 for equal codes;
            // 0 is then free.
            if (code == corners[p].fCode && code == corners[q].fCode)
                code = 0;
            for (int a = 0; a < 3; ++a)
                level.fPositions.push_back(level.fPositions[3 * v + a]);
            if (withSecond)
                for (int a = 0; a < 3; ++a)
                    level.fNormals.push_back(level.fNormals[3 * v + a]);
            const uint32_t n = static_cast<uint32_t>(level.fPositions.size() / 3 - 1);
            CageCorner duplicate{code, static_cast<int32_t>(n), {}};
            // The corner list must grow together with the positions, so that the new vertex number
            // finds its own code. The original keeps a record of the duplicate too.
            corners.push_back(duplicate);
            corners[v].fDuplicates.push_back(duplicate);
            indices[i] = p;
            indices[i + 1] = n;
            indices[i + 2] = q;
            return n;
        };
        // Each replacement returns the new vertex number, which the following tests use. If all
        // three codes are 1, d becomes 0, then b becomes 2 and c stays 1. With codes 0, 0, 1, only
        // d is replaced, by a duplicate coded 2.
        if (corners[b].fCode == corners[d].fCode)
            d = replace(d, b, c);
        if (corners[c].fCode == corners[b].fCode)
            b = replace(b, d, c);
        if (corners[c].fCode == corners[d].fCode)
            c = replace(c, d, b);
    }
}

}  // namespace Quorv
