// OpenGL declarations for Dear ImGui's OpenGL3 back end: the system's headers with their
// prototypes, resolved by the OpenGL library at link time. (The loader that the back end
// carries writes one entry past its table, which the sanitizers rightly reject.)
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
