#version 120
// Image backgrounds sample the texture; gradients come from the vertex colours.
uniform sampler2D u_Tex;
uniform bool u_UseBackgroundImage;
varying vec3 v_Color;
varying vec2 v_UV;
void main()
{
    if (u_UseBackgroundImage)
        gl_FragColor = texture2D(u_Tex, v_UV);
    else
        gl_FragColor = vec4(v_Color, 1.0);
}
