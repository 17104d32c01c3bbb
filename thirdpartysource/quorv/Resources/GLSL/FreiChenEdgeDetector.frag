#version 120
// Kept in the resource set; no program compiles it. Edge strength from the
// nine Frei-Chen masks over the luminance, depth and normal channels.
uniform sampler2D u_SrcColor;
uniform sampler2D u_DepthTex;
uniform sampler2D u_VertexIDs;
uniform vec2 u_TexSize;
varying vec2 v_UV;

float Channel(int c, vec2 uv)
{
    if (c == 0)
        return dot(texture2D(u_SrcColor, uv).rgb, vec3(0.299, 0.587, 0.114));
    if (c == 1)
        return texture2D(u_DepthTex, uv).r;
    return dot(texture2D(u_VertexIDs, uv).yzw, vec3(0.577350269));
}

void main()
{
    mat3 G[9];
    G[0] = 1.0 / (2.0 * sqrt(2.0)) * mat3(1.0, sqrt(2.0), 1.0, 0.0, 0.0, 0.0, -1.0, -sqrt(2.0), -1.0);
    G[1] = 1.0 / (2.0 * sqrt(2.0)) * mat3(1.0, 0.0, -1.0, sqrt(2.0), 0.0, -sqrt(2.0), 1.0, 0.0, -1.0);
    G[2] = 1.0 / (2.0 * sqrt(2.0)) * mat3(0.0, -1.0, sqrt(2.0), 1.0, 0.0, -1.0, -sqrt(2.0), 1.0, 0.0);
    G[3] = 1.0 / (2.0 * sqrt(2.0)) * mat3(sqrt(2.0), -1.0, 0.0, -1.0, 0.0, 1.0, 0.0, 1.0, -sqrt(2.0));
    G[4] = 0.5 * mat3(0.0, 1.0, 0.0, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0);
    G[5] = 0.5 * mat3(-1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0);
    G[6] = 1.0 / 6.0 * mat3(1.0, -2.0, 1.0, -2.0, 4.0, -2.0, 1.0, -2.0, 1.0);
    G[7] = 1.0 / 6.0 * mat3(-2.0, 1.0, -2.0, 1.0, 4.0, 1.0, -2.0, 1.0, -2.0);
    G[8] = 1.0 / 3.0 * mat3(1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
    float strength = 0.0;
    for (int c = 0; c < 3; ++c) {
        mat3 I;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                I[i][j] = Channel(c, v_UV + vec2(float(i - 1), float(j - 1)) * u_TexSize);
        float M = 0.0;
        float S = 0.0;
        for (int k = 0; k < 9; ++k) {
            float p = dot(G[k][0], I[0]) + dot(G[k][1], I[1]) + dot(G[k][2], I[2]);
            if (k < 4)
                M += p * p;
            S += p * p;
        }
        strength = max(strength, S > 0.0 ? sqrt(M / S) : 0.0);
    }
    gl_FragColor = vec4(vec3(strength), 1.0);
}
