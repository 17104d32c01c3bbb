#version 120
// Point clouds: plain colours (not packed); in perspective the points shrink
// with the distance.
#define PERSPECTIVE_POINT_SIZE_SCALE 1
attribute vec4 a_Vertex;
attribute vec4 a_Color;
uniform mat4 u_Proj;
uniform mat3 u_Model;
uniform mat3 u_View;
uniform vec3 u_TotalTrans;
uniform int u_ProjType;
uniform vec2 u_NearFar;
uniform float u_BasePointSize;
varying vec3 v_Position;
varying vec4 v_Color;
void main()
{
    vec3 e = u_View * u_Model * a_Vertex.xyz + u_TotalTrans;
    gl_Position = u_Proj * vec4(e, 1.0);
    gl_ClipVertex = vec4(e, 1.0);
    v_Position = e;
    v_Color = a_Color;
    float s = 1.0;
#if PERSPECTIVE_POINT_SIZE_SCALE
    if (u_ProjType != 0) {
        // 10 at the camera, shrinking to 0 at the far distance.
        float t = pow(clamp((-e.z - 1.0) / (u_NearFar.y - 1.0), 0.0, 1.0), 0.2);
        s = mix(10.0, 0.0, t);
    }
#endif
    gl_PointSize = u_BasePointSize * s;
}
