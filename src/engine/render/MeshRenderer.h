// MeshRenderer: draws a mesh through its object's transform, tinted by `color`, optionally textured.
#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace Engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture2D> texture;  // optional

    void Draw(DrawList& list) override;

private:
    std::vector<DrawVertex> verts;
};

}  // namespace Engine
