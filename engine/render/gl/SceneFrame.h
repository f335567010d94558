#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/BlobShadows.h"
#include "engine/render/gl/MeshBatch.h"
#include "engine/render/gl/SpriteBatch.h"

namespace Engine {
class Camera;
class GameObject;
class Material;
class World;
}  // namespace Engine

namespace Engine::Gl {

// Everything one frame of the 3D scene draws, gathered from the world on the CPU: the camera's
// matrices, the light, the lit meshes in one batch, the blob shadows and the particles. It
// reads the scene and changes nothing in it. Kept between frames so that its lists keep their
// storage.
class SceneFrame {
public:
    // The light when the scene has none: from above, behind the viewer's left shoulder.
    static constexpr Vector3 kDefaultLightDirection{0.35f, -0.8f, 0.5f};

    // False (and nothing to draw) when the world has no active, enabled camera.
    bool Gather(World& world, int framebufferWidth, int framebufferHeight);

    const Camera* camera() const { return camera_; }
    const Matrix4x4& viewProjection() const { return viewProjection_; }
    Vector3 cameraPosition() const { return view_.position; }
    Color background() const { return background_; }
    // Unit vector along which the light travels.
    Vector3 lightDirection() const { return lightDirection_; }
    // The light's colour times its intensity.
    Color lightColor() const { return lightColor_; }

    const MeshBatch& meshes() const { return meshes_; }
    const SpriteBatch& sprites() const { return sprites_; }
    const std::vector<BlobShadow>& shadows() const { return shadows_; }

    BlobShadowStyle shadowStyle;

private:
    void Visit(GameObject& object);
    void AddMeshes(GameObject& object);

    const Camera* camera_ = nullptr;
    bool lightFound_ = false;
    Matrix4x4 viewProjection_;
    SpriteBatch::View view_;
    Color background_;
    Vector3 lightDirection_;
    Color lightColor_;
    MeshBatch meshes_;
    SpriteBatch sprites_;
    std::vector<BlobShadow> shadows_;
    struct ParticleSource {
        const ParticleSystem* system;
        Matrix4x4 localToWorld;
    };
    std::vector<ParticleSource> particleSystems_;
};

// The material colour with the character's queasy tint: "_Texture2Impact" (0..1) blends the
// second, sickly look over the first.
Color MaterialTint(const Material* material);

}  // namespace Engine::Gl
