#version 120
// Object, crease and depth edges from the normal records and the depth.
// Output: object edge, normal edge, their sum with the depth edge, depth edge.
uniform sampler2D u_VertexIDs;  // x id, yzw eye normal
uniform sampler2D u_DepthTex;
uniform mat4 u_Proj;
uniform int u_ProjType;
uniform vec4 u_Viewport;
uniform vec2 u_CreaseThresh;  // cosines of the normal and depth crease angles
varying vec2 v_NW;
varying vec2 v_NE;
varying vec2 v_C;
varying vec2 v_SW;
varying vec2 v_SE;

// Eye position of window position w with depth d (perspective).
vec3 EyeAt(vec2 w, float d, float sx, float sy)
{
    // Projection terms: A, B, C on the diagonal, D and E the x and y offsets of
    // the third column, F the depth translation. GLSL indexes [column][row]:
    // read as [row][column], [0][2], [1][2] and [2][3] name these three; read
    // as GLSL indices they would be the zeros and the -1 of a perspective
    // matrix and the eye positions would come out sheared.
    float A = u_Proj[0][0];
    float B = u_Proj[1][1];
    float C = u_Proj[2][2];
    float D = u_Proj[2][0];
    float E = u_Proj[2][1];
    float F = u_Proj[3][2];
    float x = (w.x - u_Viewport.x) * sx - 1.0;
    float y = (w.y - u_Viewport.y) * sy - 1.0;
    float z = 2.0 * d - 1.0;
    float ze = -F / (z + C);
    return vec3(-ze * (x + D) / A, -ze * (y + E) / B, ze);
}

void main()
{
    vec2 lo = vec2(1.0 / u_Viewport.z, 1.0 / u_Viewport.w);
    vec2 hi = vec2(1.0) - lo;
    vec2 c = clamp(v_C, lo, hi);
    vec2 ne = clamp(v_NE, lo, hi);
    vec2 nw = clamp(v_NW, lo, hi);
    vec2 se = clamp(v_SE, lo, hi);
    vec2 sw = clamp(v_SW, lo, hi);
    vec4 rNE = texture2D(u_VertexIDs, ne);
    vec4 rNW = texture2D(u_VertexIDs, nw);
    vec4 rSE = texture2D(u_VertexIDs, se);
    vec4 rSW = texture2D(u_VertexIDs, sw);
    float dC = texture2D(u_DepthTex, c).r;
    float dNE = texture2D(u_DepthTex, ne).r;
    float dNW = texture2D(u_DepthTex, nw).r;
    float dSE = texture2D(u_DepthTex, se).r;
    float dSW = texture2D(u_DepthTex, sw).r;

    float objectEdge = abs(rNE.x - rSW.x) + abs(rNW.x - rSE.x) >= 0.5 ? 1.0 : 0.0;
    float normalEdge = min(abs(dot(rNE.yzw, rSW.yzw)), abs(dot(rSE.yzw, rNW.yzw))) < u_CreaseThresh.x ? 1.0 : 0.0;

    float sx = 2.0 / u_Viewport.z;
    float sy = 2.0 / u_Viewport.w;
    vec3 vNE;
    vec3 vNW;
    vec3 vSE;
    vec3 vSW;
    if (u_ProjType == 0) {
        float A = u_Proj[0][0];
        float B = u_Proj[1][1];
        float C = u_Proj[2][2];
        vNE = vec3(sx / A, sy / B, (dNE - dC) * 2.0 / C);
        vNW = vec3(-sx / A, sy / B, (dNW - dC) * 2.0 / C);
        vSE = vec3(sx / A, -sy / B, (dSE - dC) * 2.0 / C);
        vSW = vec3(-sx / A, -sy / B, (dSW - dC) * 2.0 / C);
    } else {
        vec2 w = gl_FragCoord.xy;
        vec3 eC = EyeAt(w, dC, sx, sy);
        vNE = EyeAt(w + vec2(1.0, 1.0), dNE, sx, sy) - eC;
        vNW = EyeAt(w + vec2(-1.0, 1.0), dNW, sx, sy) - eC;
        vSE = EyeAt(w + vec2(1.0, -1.0), dSE, sx, sy) - eC;
        vSW = EyeAt(w + vec2(-1.0, -1.0), dSW, sx, sy) - eC;
    }
    // A flat surface gives opposite vectors (|cos| = 1).
    float depthEdge = min(abs(dot(normalize(vNW), normalize(vSE))), abs(dot(normalize(vNE), normalize(vSW)))) < u_CreaseThresh.y ? 1.0 : 0.0;
    gl_FragData[0] = vec4(objectEdge, normalEdge, objectEdge + normalEdge + depthEdge, depthEdge);
}
