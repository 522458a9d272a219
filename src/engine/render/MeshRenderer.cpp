/*
 * Draws a mesh by moving its vertices to world space on the CPU each time and passing them, with
 * the mesh's own indices, to the DrawList. The vertex buffer is a member, so its memory is reused
 * between draws.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContent.h"

namespace Engine {

REGISTER_DATA(Mesh, "Mesh") {
    t.Field("vertices", &Mesh::vertices);
    t.Field("colors", &Mesh::colors);
    t.Field("uv", &Mesh::uv);
    t.Field("triangles", &Mesh::triangles);
}

REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Inherit<Renderer>();
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("texture", &MeshRenderer::texture);
}

void MeshRenderer::Draw(DrawList& list) {
    if (!mesh) return;
    // Must come before the vertices are looked at: a stale mesh is empty until Ensure fills it.
    mesh->Ensure();
    if (mesh->vertices.empty()) return;
    const Matrix4& m = transform().localToWorldMatrix();
    const size_t n = mesh->vertices.size();
    verts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Colours and uv may be shorter than the vertex list; the vertices beyond them get white
        // and (0, 0).
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
        verts[i] = {Vector3(m * Vector4(mesh->vertices[i], 1)), c, i < mesh->uv.size() ? mesh->uv[i] : Vector2(0, 0)};
    }
    list.AddWorld(texture.get(), verts.data(), n, mesh->triangles.data(), mesh->triangles.size(), sortingOrder,
                  SortDepth(list));
}

}  // namespace Engine
