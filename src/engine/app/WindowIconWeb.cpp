#include "engine/app/WindowIcon.h"

namespace Engine {

// A page's icon is the page's business (its manifest and favicon).
std::filesystem::path WindowIcon::Find() { return {}; }

}  // namespace Engine
