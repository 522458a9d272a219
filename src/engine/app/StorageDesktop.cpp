// Storage on the desktop: the disk itself; AtomicFile's flushes make each save durable as it is written.
#include "engine/app/Storage.h"

namespace Engine {

void Storage::Open(const std::filesystem::path& /*folder*/) {}
bool Storage::Ready() { return true; }
void Storage::Sync(std::function<void(bool, const std::string&)> done) { done(true, ""); }
void Storage::StartPending() {}
bool Storage::Copying() { return false; }

}  // namespace Engine
