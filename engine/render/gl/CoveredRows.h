#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/Mesh.h"

namespace Engine::Gl {

// The rows of the frame, in clip space's y (-1 at the bottom, 1 at the top), that an opaque mesh
// covers from the left edge to the right: the sky, drawn behind the meshes, need not be drawn
// there. A software GPU pays for every pixel a draw covers, also those the depth test rejects.
struct CoveredRows {
    float bottom = 0.0f;
    float top = 0.0f;
};

// The side, in the mesh's own y, that a mesh faces when it is one flat rectangle filled by its
// triangles, all of them facing that way (a floor): 1 up, -1 down, 0 for any other mesh.
int FilledRectangleSide(const Mesh& mesh);

// The rows such a mesh covers whole when drawn with `localToClip` (its transform, then the
// view and projection), its front faces seen; none when it covers no row whole, shows its back,
// or has a corner behind the camera. `mirrored` as the draw's: a mirroring transform turns its
// front faces the other way round.
bool RowsCovered(const Mesh& mesh, int side, const glm::mat4& localToClip, bool mirrored,
                 CoveredRows& rows);

}  // namespace Engine::Gl
