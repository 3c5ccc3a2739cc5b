// The renderer's side of meshes: GL buffers and the helpers that make and check them.
#pragma once

#include "platform/render/Mesh.h"

#include <GL/glew.h>

namespace render
{

struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    unsigned long long version = 0;
    int context = 0;
    ~GpuMesh();
};

bool ContextAlive(int generation);   // this GL context still stands and is current
GpuMesh* EnsureUploaded(Mesh& mesh); // null without a GL context
void WritePendingScreenshots();      // the renderer calls it once the frame is complete

} // namespace render
