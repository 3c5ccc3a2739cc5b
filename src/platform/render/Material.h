// A surface look shared by every renderer that uses it: changing it recolours them all at once
// (the car's body paint and glass work this way).
#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace render
{

class Material
{
public:
    explicit Material(std::string name = "material", const Color& color = Color(1.0f));

    static std::shared_ptr<Material> Create(std::string name, const Color& color = Color(1.0f));

    const std::string& name() const { return name_; }
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; } // alpha below 1 draws see-through (glass)
    std::shared_ptr<Texture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); } // multiplies the colour
    engine::Vector2 textureScale() const { return textureScale_; }
    void setTextureScale(const engine::Vector2& s) { textureScale_ = s; } // repeats per uv unit
    Color emission() const { return emission_; }
    void setEmission(const Color& c) { emission_ = c; } // light of its own: lamps, screens, signs
    float smoothness() const { return smoothness_; }
    void setSmoothness(float s) { smoothness_ = s; } // 0 matte .. 1 glossy highlight
    bool unlit() const { return unlit_; }
    void setUnlit(bool u) { unlit_ = u; } // colour as is: no light, no shadow
    bool transparent() const { return color_.a < 0.999f; }

private:
    std::string name_;
    Color color_;
    std::shared_ptr<Texture> texture_;
    engine::Vector2 textureScale_{1.0f, 1.0f};
    Color emission_{0.0f, 0.0f, 0.0f, 1.0f};
    float smoothness_ = 0.25f;
    bool unlit_ = false;
};

} // namespace render
