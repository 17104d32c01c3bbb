#version 120
// Down-sampling of the autotune texture by u_Multiplier per axis.
#define DOWN_SAMPLE_ATTACHMENT 0
uniform sampler2D u_DownSampleTex;
uniform vec2 u_Multiplier;
uniform vec2 u_BoxSize;
uniform vec2 u_TexSizeInv;
void main()
{
    vec2 position = gl_FragCoord.xy;
    vec2 f = floor(position);
    vec2 at = position;
    if (mod(f.x, u_Multiplier.x) != 0.0 || mod(f.y, u_Multiplier.y) != 0.0) {
        bool useX = f.x > f.y;
        float m = useX ? u_Multiplier.x : u_Multiplier.y;
        float b = useX ? u_BoxSize.x : u_BoxSize.y;
        float c = useX ? position.x : position.y;
        if (m > b)
            at = f * m;
        else
            at = f * (b + m * (c - floor(c / m) - 1.0)) / c;
    }
    gl_FragData[DOWN_SAMPLE_ATTACHMENT] = texture2D(u_DownSampleTex, at * u_TexSizeInv);
}
