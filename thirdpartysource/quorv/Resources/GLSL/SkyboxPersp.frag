#version 120
uniform sampler2D u_CubeTex;
varying vec2 v_UV;
void main()
{
    gl_FragColor = texture2D(u_CubeTex, v_UV);
}
