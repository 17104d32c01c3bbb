#version 120
// Dark lines of u_EdgeWidth pixels where the edge texture marks edges.
#define SQRT_TWO 1.41421356237
uniform sampler2D u_EdgeTex;
uniform int u_EdgeWidth;
uniform float u_LineColor;  // multiplies the line alpha
uniform vec2 u_TexSize;
varying vec2 v_cc;

float EdgeAt(float i, float j)
{
    return texture2D(u_EdgeTex, v_cc + vec2(i, j) * u_TexSize).b;
}

void main()
{
    float w = float(u_EdgeWidth);
    int k = int(ceil(w / 2.0));
    float nearest = 10000.0;
    for (int i = -k; i <= k; ++i) {
        for (int j = -k; j <= k; ++j) {
            float fi = float(i);
            float fj = float(j);
            float west = EdgeAt(fi - 1.0, fj);
            float east = EdgeAt(fi + 1.0, fj);
            float north = EdgeAt(fi, fj + 1.0);
            float south = EdgeAt(fi, fj - 1.0);
            if (north + south >= 1.5 || east + west >= 1.5)
                nearest = min(nearest, length(vec2(fi, fj)));
        }
    }
    float maxDist = w / SQRT_TWO;
    float margin = maxDist / 2.0;
    float threshold = maxDist - margin;
    float alpha = nearest <= threshold ? 1.0 : 1.0 - (nearest - threshold) / margin;
    gl_FragData[0] = vec4(0.0, 0.0, 0.0, alpha * u_LineColor);
}
