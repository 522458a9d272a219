#include "engine/assets/AssetPath.h"

namespace Engine {

// The page's assets are packed into it (./assets in its file system): there is no installed copy.
std::filesystem::path AssetPath::InstalledRoot() { return {}; }

}  // namespace Engine
