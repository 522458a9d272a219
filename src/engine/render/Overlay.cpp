/*
 * Forwards each call to the current render device, looked up anew every time so no pointer is kept
 * here.
 */
#include "engine/render/Overlay.h"

#include "engine/render/RenderDevice.h"

namespace Engine {

// The null test must come before drawing(), which is called through the pointer.
void Overlay::DrawTexture(float x, float y, float w, float h, Texture2D& texture, Color tint) {
    if (RenderDevice* d = RenderDevice::Current(); d && d->drawing()) d->DrawTexture(texture, x, y, w, h, tint);
}

void Overlay::FillRect(float x, float y, float w, float h, Color c) {
    if (RenderDevice* d = RenderDevice::Current(); d && d->drawing()) d->FillRect(x, y, w, h, c);
}

}  // namespace Engine
