/*
 * Keeps shading parameters in a small list searched linearly by id. The property setters go
 * through FindOrAdd, which raises the version, sets the type and hands back the entry to fill in.
 * The getters go through Find and check the type before reading the value.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {

namespace {

// Room for the properties a material of this game carries, so that setting one for the first
// time during play does not grow the list.
constexpr std::size_t kReservedProperties = 8;

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {
    properties_.reserve(kReservedProperties);
    FindOrAdd(kColor, PropertyType::Color).color = Color::white();
    FindOrAdd(kMainTex, PropertyType::Texture);
}

Material::Material(const Material& other) : name_(other.name_), version_(other.version_) {
    // Reserving before the assignment keeps the spare room: a source with 3 properties still gives
    // a copy with space for 8.
    properties_.reserve(std::max(kReservedProperties, other.properties_.size()));
    properties_ = other.properties_;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// A property set again as another type changes type: the last write decides what it is.
Material::Property& Material::FindOrAdd(int id, PropertyType type) {
    // Counts every write, even one that stores the value already there.
    ++version_;
    for (Property& p : properties_) {
        if (p.id == id) {
            // Only the type changes here; a texture's scale, for example, survives a spell as a
            // float.
            p.type = type;
            return p;
        }
    }
    // Adding can move the list's storage, so a pointer or reference to an entry must not be kept
    // across this call.
    Property& p = properties_.emplace_back();
    p.id = id;
    p.type = type;
    return p;
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p && p->type == PropertyType::Color ? p->color : Color::clear();
}

void Material::SetColor(int id, const Color& color) {
    FindOrAdd(id, PropertyType::Color).color = color;
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p && p->type == PropertyType::Float ? p->value : 0.0f;
}

void Material::SetFloat(int id, float value) {
    FindOrAdd(id, PropertyType::Float).value = value;
}

const Texture* Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->type == PropertyType::Texture ? p->texture.get() : nullptr;
}

void Material::SetTexture(int id, std::shared_ptr<const Texture> texture) {
    FindOrAdd(id, PropertyType::Texture).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(int id) const {
    const Property* p = Find(id);
    return p && p->type == PropertyType::Texture ? p->offset : Vector2::zero();
}

// On a new id this creates a texture property with no texture and scale 1.
void Material::SetTextureOffset(int id, Vector2 offset) {
    FindOrAdd(id, PropertyType::Texture).offset = offset;
}

Vector2 Material::GetTextureScale(int id) const {
    const Property* p = Find(id);
    return p && p->type == PropertyType::Texture ? p->scale : Vector2::one();
}

void Material::SetTextureScale(int id, Vector2 scale) {
    FindOrAdd(id, PropertyType::Texture).scale = scale;
}

}  // namespace Engine
