/*
 * Stores a material's name and colour, leaving other properties at their defaults; Create returns
 * it under shared ownership.
 */
#include "platform/render/Material.h"

namespace render
{

Material::Material(std::string name, const Color& color) : name_(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Create(std::string name, const Color& color)
{
    return std::make_shared<Material>(std::move(name), color);
}

} // namespace render
