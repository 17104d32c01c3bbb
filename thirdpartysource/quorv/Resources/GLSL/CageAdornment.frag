//#version 120
#include "CageAdornment.frag.h"

#if kCageAdornments
varying vec3 v_CageModelPosition;
varying vec3 v_CageDelimiter;
uniform float u_CageAlpha;
uniform vec3 u_VertexColor;
uniform float u_VertexFactor;
uniform vec3 u_EdgeColor;
uniform float u_EdgeFactor;
uniform int u_NumSelectionPoints;
uniform vec3 u_SelectionP0;
uniform vec3 u_SelectionP1;
uniform vec3 u_SelectionP2;
uniform vec3 u_SelectionColor;
uniform float u_SelectionFactor;
uniform float u_MaxWeightDistance;
uniform sampler2D u_VertexWeightFactors;
uniform sampler2D u_VertexWeightColors;

// smoothstep(0, distance, factor * fwidth(distance)) keeps dots, lines and
// strokes at a constant width in pixels.
float gDst;
float gDstWidth;
float gBestWeight;
float gBestT;
float gSelection;

void VertexWeight(float q)
{
    if (u_MaxWeightDistance <= 0.0)
        return;
    float t = q / (u_MaxWeightDistance * u_MaxWeightDistance);
    if (t > 1.0)
        return;
    float k = texture2D(u_VertexWeightFactors, vec2(t, 0.0)).r;
    float w = smoothstep(0.0, gDst, k * gDstWidth);
    if (w > gBestWeight) {
        gBestWeight = w;
        gBestT = t;
    }
}

void StrokeWeight(float r)
{
    gSelection = max(gSelection, smoothstep(0.0, r, u_SelectionFactor * fwidth(r)));
}

void PointWeight(vec2 d)
{
    if (u_SelectionFactor == 0.0)
        return;
    StrokeWeight(length(d));
}

void EdgeWeight(vec2 v)
{
    if (u_SelectionFactor == 0.0 || dot(v, v) < 1e-9)
        return;
    StrokeWeight(length(v));
}

vec2 Perp(vec2 e)
{
    return vec2(-e.y, e.x);
}

// The segment from A to B (e = B - A, da = P - A, db = P - B) when the
// fragment projects inside it.
void SegmentWeight(vec2 e, vec2 da, vec2 db)
{
    if (dot(e, da) > 0.0 && dot(-e, db) > 0.0) {
        vec2 u = normalize(Perp(e));
        vec2 v = u * dot(da, u);
        VertexWeight(dot(v, v));
        EdgeWeight(v);
    }
}

float Side(float x)
{
    return x >= 0.0 ? 1.0 : -1.0;
}

vec4 CageAdornment()
{
    vec3 cage = v_CageDelimiter;
    vec3 P = v_CageModelPosition;
    float m = max(cage.x, max(cage.y, cage.z));
    vec3 corner = cage.x == m ? vec3(1.0, 0.0, 0.0) : (cage.y == m ? vec3(0.0, 1.0, 0.0) : vec3(0.0, 0.0, 1.0));
    gDst = distance(cage, corner);
    gDstWidth = fwidth(gDst);
    gBestWeight = 0.0;
    gBestT = 0.0;
    gSelection = 0.0;
    vec3 rgb = vec3(0.0);
    float alpha = 0.0;
    if (u_VertexFactor > 0.0) {
        float w = smoothstep(0.0, gDst, u_VertexFactor * gDstWidth);
        rgb += w * u_VertexColor;
        alpha = max(alpha, w);
    }
    vec2 d0 = P.xy - u_SelectionP0.xy;
    vec2 d1 = P.xy - u_SelectionP1.xy;
    vec2 d2 = P.xy - u_SelectionP2.xy;
    vec2 e01 = u_SelectionP1.xy - u_SelectionP0.xy;
    vec2 e12 = u_SelectionP2.xy - u_SelectionP1.xy;
    vec2 e20 = u_SelectionP0.xy - u_SelectionP2.xy;
    if (u_NumSelectionPoints >= 1) {
        VertexWeight(dot(d0, d0));
        PointWeight(d0);
    }
    if (u_NumSelectionPoints >= 2) {
        VertexWeight(dot(d1, d1));
        PointWeight(d1);
        SegmentWeight(e01, d0, d1);
    }
    if (u_NumSelectionPoints >= 3) {
        VertexWeight(dot(d2, d2));
        PointWeight(d2);
        SegmentWeight(e12, d1, d2);
        SegmentWeight(e20, d2, d0);
        if (u_SelectionFactor > 0.0) {
            float sides = Side(dot(Perp(e01), d0)) + Side(dot(Perp(e12), d1)) + Side(dot(Perp(e20), d2));
            if (abs(sides) > 2.5) {
                VertexWeight(0.0);
                gSelection = 1.0;
            }
        }
    }
    if (u_EdgeFactor > 0.0) {
        float dst = min(cage.x, min(cage.y, cage.z));
        float w = smoothstep(0.0, dst, u_EdgeFactor * fwidth(dst));
        rgb += w * u_EdgeColor;
        alpha = max(alpha, w);
    }
    rgb += gBestWeight * texture2D(u_VertexWeightColors, vec2(gBestT, 0.0)).rgb;
    alpha = max(alpha, gBestWeight);
    rgb += gSelection * u_SelectionColor;
    alpha = max(alpha, gSelection);
    return vec4(rgb, alpha * u_CageAlpha);
}
#else
vec4 CageAdornment()
{
    return vec4(0.0);
}
#endif
