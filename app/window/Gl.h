#pragma once

// The GL 3.3 core entry points; SDL provides the context. Shaders are written so that a GLES 3 context works
// too.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
