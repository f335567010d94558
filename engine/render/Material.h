#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

// Shading parameters by property id (Shader::PropertyToID). Every material starts with the
// default shader's "_Color" (white) and "_MainTex" (no texture, offset 0, scale 1); any other
// property exists once it is set. Reading a property that does not exist, or one of another
// type, gives the neutral value: a clear colour, 0, no texture, offset 0, scale 1. Every change
// bumps `version`.
class Material {
public:
    static constexpr int kColor = Shader::PropertyToID("_Color");
    static constexpr int kMainTex = Shader::PropertyToID("_MainTex");

    explicit Material(std::string name = "Material");
    // Used for a renderer's own instance; the copy carries every property of the original.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint32_t version() const { return version_; }

    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    Color GetColor(int id) const;
    void SetColor(int id, const Color& color);
    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    const Texture* GetTexture(int id) const;
    void SetTexture(int id, std::shared_ptr<const Texture> texture);
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(int id, Vector2 offset);
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(int id, Vector2 scale);

    enum class PropertyType { Color, Float, Texture };
    struct Property {
        int id = 0;
        PropertyType type = PropertyType::Float;
        Color color;
        float value = 0.0f;
        std::shared_ptr<const Texture> texture;
        Vector2 offset;
        Vector2 scale = Vector2::one();
    };
    // Everything a renderer uploads, in the order the properties were first set.
    const std::vector<Property>& properties() const { return properties_; }

private:
    const Property* Find(int id) const;
    Property& FindOrAdd(int id, PropertyType type);

    std::string name_;
    std::vector<Property> properties_;
    std::uint32_t version_ = 0;
};

}  // namespace Engine
