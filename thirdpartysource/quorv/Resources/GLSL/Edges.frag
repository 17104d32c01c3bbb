#version 120
// Kept in the resource set; no program compiles it. Darkens the image where
// neighbouring normals bend beyond the crease cosine, or where object ids
// differ, over a 3x3 kernel.
#define kCreaseCosine 0.9
#define kUseObjectIDs 1
uniform sampler2D u_SrcColor;
uniform sampler2D u_VertexIDs;
uniform vec2 u_TexSize;
varying vec2 v_UV;
void main()
{
    vec4 centre = texture2D(u_VertexIDs, v_UV);
    float edge = 0.0;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            vec4 n = texture2D(u_VertexIDs, v_UV + vec2(float(i), float(j)) * u_TexSize);
            if (dot(n.yzw, centre.yzw) < kCreaseCosine)
                edge = 1.0;
#if kUseObjectIDs
            if (abs(n.x - centre.x) > 0.1)
                edge = 1.0;
#endif
        }
    }
    vec4 color = texture2D(u_SrcColor, v_UV);
    gl_FragColor = vec4(color.rgb * (1.0 - 0.8 * edge), color.a);
}
