uniform float u;
