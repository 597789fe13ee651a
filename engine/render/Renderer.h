#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// Per-renderer material: changing it changes this object only.
struct Material {
    Color color;
    std::string shader = "Standard";
    std::string texture;
    Vec3 textureOffset;  ///< x, y used
    int renderQueue = 2000;
};

/// Draws a mesh (a primitive name or a mesh file) with its own material.
class Renderer : public Behaviour {
public:
    std::string mesh = "box";
    Material material;

    const char* typeName() const override { return "Renderer"; }
    void describe(Fields& f) override {
        f("mesh", mesh);
        f("color", material.color);
        f("shader", material.shader);
        f("texture", material.texture);
        f("textureOffset", material.textureOffset);
        f("renderQueue", material.renderQueue);
    }
};

}  // namespace engine
