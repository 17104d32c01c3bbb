// Material colour of a textured fragment (include only): the texture where
// the coordinates lie inside the image or repeat, else the base colour;
// optionally modulated by the base colour.
#ifndef COLOR_CALC_FRAG
#define COLOR_CALC_FRAG
void ComputeFragColor(vec4 T, vec4 B, float repeatU, float repeatV, float modulate, vec2 uv, out vec4 color)
{
    float tIn = (uv.t >= 0.0 && uv.t <= 1.0) ? 1.0 : 0.0;
    float sIn = (uv.s >= 0.0 && uv.s <= 1.0) ? 1.0 : 0.0;
    float w = step(1.0, tIn * repeatU + sIn * repeatV + sIn * tIn + repeatU * repeatV);
    color = w > 0.5 ? T : B;
    if (w * modulate >= 0.5)
        color *= B;
}
#endif
