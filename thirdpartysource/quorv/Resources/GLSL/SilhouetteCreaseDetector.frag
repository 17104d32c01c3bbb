#version 120
// Kept in the resource set; no program compiles it. Silhouettes (depth jumps)
// and creases (normal bends) from a packed normal-and-depth texture, sampled
// in an X pattern.
uniform sampler2D u_VertexIDs;  // xyz normal, w depth
uniform vec2 u_CreaseThresh;
uniform vec2 u_TexSize;
varying vec2 v_UV;
void main()
{
    vec4 ne = texture2D(u_VertexIDs, v_UV + vec2(1.0, 1.0) * u_TexSize);
    vec4 nw = texture2D(u_VertexIDs, v_UV + vec2(-1.0, 1.0) * u_TexSize);
    vec4 se = texture2D(u_VertexIDs, v_UV + vec2(1.0, -1.0) * u_TexSize);
    vec4 sw = texture2D(u_VertexIDs, v_UV + vec2(-1.0, -1.0) * u_TexSize);
    float crease = min(dot(ne.xyz, sw.xyz), dot(nw.xyz, se.xyz)) < u_CreaseThresh.x ? 1.0 : 0.0;
    float silhouette = abs(ne.w - sw.w) + abs(nw.w - se.w) > u_CreaseThresh.y ? 1.0 : 0.0;
    gl_FragColor = vec4(silhouette, crease, silhouette + crease, 1.0);
}
