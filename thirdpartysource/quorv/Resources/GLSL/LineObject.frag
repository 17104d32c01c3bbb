#version 120
varying vec4 v_Color;
void main()
{
    gl_FragData[0] = vec4(v_Color.rgb, 1.0);
}
