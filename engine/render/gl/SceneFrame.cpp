/*
 * Walks the object tree and turns it into the lists one frame draws. Gather resets the last
 * frame's results, then Visit descends through the active objects, noting the camera, light and
 * particle systems while AddMeshes queues the renderers. View-dependent work waits until the walk
 * is over, because the camera may be found last. Mesh items point into meshes and renderers
 * instead of copying their vertices, so those must stay alive and unchanged until the frame is
 * drawn.
 */
#include "engine/render/gl/SceneFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine::Gl {

namespace {

constexpr int kSecondTextureImpact = Shader::PropertyToID("_Texture2Impact");
constexpr Color kQueasy{0.72f, 0.95f, 0.42f, 1.0f};

// Shared, so that the GL side can keep a texture alive while it caches its upload.
std::shared_ptr<const Texture> MainTexture(const Material& material) {
    for (const Material::Property& property : material.properties()) {
        // The type is tested as well as the id, so a property of another kind under the same id is
        // not read as a texture.
        if (property.id == Material::kMainTex && property.type == Material::PropertyType::Texture) {
            return property.texture;
        }
    }
    return nullptr;
}

// Fills in what both kinds of renderer share. Without a material the tint is white and the texture
// and UV fields keep the item's defaults. The caller still has to set the vertices and normals.
MeshBatch::Item MaterialItem(const Renderer& renderer, const std::shared_ptr<Mesh>& mesh,
                             const Matrix4x4& localToWorld) {
    MeshBatch::Item item;
    item.mesh = mesh;
    item.localToWorld = localToWorld;
    const Material* material = renderer.sharedMaterial();
    item.tint = MaterialTint(material);
    if (material) {
        item.texture = MainTexture(*material);
        item.uvScale = material->GetTextureScale(Material::kMainTex);
        item.uvOffset = material->GetTextureOffset(Material::kMainTex);
    }
    return item;
}

}  // namespace

Color MaterialTint(const Material* material) {
    if (!material) {
        return Color::white();
    }
    const float impact = Mathf::Clamp01(material->GetFloat(kSecondTextureImpact));
    // An impact of 0.5 multiplies the material's colour by (0.86, 0.975, 0.71), halfway between
    // white and kQueasy.
    return material->color() * Color::LerpUnclamped(Color::white(), kQueasy, impact);
}

bool SceneFrame::Gather(World& world, int framebufferWidth, int framebufferHeight) {
    // Visit keeps the first camera and light it meets, so what the last frame found has to be
    // cleared or it would win again.
    camera_ = nullptr;
    lightFound_ = false;
    lightDirection_ = kDefaultLightDirection.normalized();
    lightColor_ = Color::white();
    particleSystems_.clear();
    meshes_.Begin();
    for (GameObject* root : world.roots()) {
        Visit(*root);
    }
    // A zero height would divide by zero in the aspect ratio below. Dropping the camera makes
    // camera() agree with the false result, and the mesh batch is finished here too, so that its
    // Begin is paired on both paths.
    if (!camera_ || framebufferWidth <= 0 || framebufferHeight <= 0) {
        camera_ = nullptr;
        meshes_.Finish();
        return false;
    }

    const Transform& eye = *camera_->transform();
    view_ = {eye.position(), eye.right(), eye.up(), eye.forward()};
    // The cast comes before the division to keep the fraction: 1920 x 1080 gives 1.78, not 1.
    const float aspect = static_cast<float>(framebufferWidth) / framebufferHeight;
    viewProjection_ = Matrix4x4::Perspective(camera_->fieldOfView, aspect, camera_->nearClipPlane,
                                             camera_->farClipPlane) *
                      camera_->worldToCameraMatrix();
    background_ = camera_->backgroundColor;
    meshes_.Finish(&viewProjection_);

    // Needs the mesh bounds, so it follows the batch's Finish, and it fills shadows_ before the
    // sprites take them.
    PlaceBlobShadows(meshes_.bounds(), shadowStyle, shadows_);
    sprites_.Begin();
    sprites_.AddShadows(shadows_);
    for (const ParticleSource& source : particleSystems_) {
        const bool local =
            source.system->main.simulationSpace == ParticleSystem::SimulationSpace::Local;
        sprites_.AddParticles(source.system->particles(), local, source.localToWorld, view_);
    }
    sprites_.Finish(view_);
    return true;
}

// Depth first, in hierarchy order: the first active camera and light found are the ones used.
void SceneFrame::Visit(GameObject& object) {
    // Leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        // The failed cast is tested first, so components that are not behaviours are skipped
        // before the pointer is used.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
            !behaviour || !behaviour->isActiveAndEnabled()) {
            continue;
        } else if (auto* camera = dynamic_cast<const Camera*>(behaviour)) {
            camera_ = camera_ ? camera_ : camera;
        } else if (auto* light = dynamic_cast<const Light*>(behaviour); light && !lightFound_) {
            lightFound_ = true;
            lightDirection_ = light->transform()->forward().normalized();
            lightColor_ = light->color * light->intensity;
        } else if (auto* particles = dynamic_cast<const ParticleSystem*>(behaviour);
                   particles && particles->particleCount() > 0) {
            particleSystems_.push_back({particles, object.transform()->localToWorldMatrix()});
        }
    }
    AddMeshes(object);
    const Transform& transform = *object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        Visit(*transform.GetChild(i)->gameObject());
    }
}

void SceneFrame::AddMeshes(GameObject& object) {
    for (const auto& component : object.components()) {
        auto* renderer = dynamic_cast<Renderer*>(component.get());
        if (!renderer || !renderer->enabled()) {
            continue;
        }
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            const std::shared_ptr<Mesh>& mesh = skinned->sharedMeshHandle();
            if (!mesh) {
                continue;
            }
            MeshBatch::Item item =
                MaterialItem(*skinned, mesh, object.transform()->localToWorldMatrix());
            // Reading the blend recomputes it only when a weight or the mesh changed.
            item.vertices = &skinned->blendedVertices();
            item.normals = &skinned->blendedNormals();
            item.deformer = skinned;
            // Read after the blended arrays, since fetching those may recompute the blend; the
            // version then belongs to the data the item points to. Together with the deformer it
            // lets the mesh cache see whether its buffer is still current.
            item.deformedVersion = skinned->blendedVersion();
            // Blending can push vertices outside the mesh's own bounds, so those cannot stand in
            // for the item's.
            item.boundedByMesh = false;
            meshes_.Add(item);
        } else if (dynamic_cast<MeshRenderer*>(renderer)) {
            const auto* filter = object.GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh()) {
                continue;
            }
            const std::shared_ptr<Mesh>& mesh = filter->sharedMeshHandle();
            MeshBatch::Item item =
                MaterialItem(*renderer, mesh, object.transform()->localToWorldMatrix());
            item.vertices = &mesh->vertices();
            item.normals = &mesh->normals();
            meshes_.Add(item);
        }
    }
}

}  // namespace Engine::Gl
