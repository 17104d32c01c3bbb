#pragma once
// OpenGL as the GL layer sees it: entry points of OpenGL 1.1 straight from the
// system library, every later one through the pointers GLEW resolved.
#ifndef GLEW_NO_GLU
#define GLEW_NO_GLU
#endif
#include <GL/glew.h>
