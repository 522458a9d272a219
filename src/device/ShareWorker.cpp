/*
 * Decides which share worker is created: a set factory's, otherwise the platform's.
 */
#include "device/ShareWorker.h"

namespace MyLib {
namespace {
// A local static is built on first use, so SetFactory works even during another file's static
// initialisation.
std::function<std::unique_ptr<ShareWorker>()>& Factory() {
    static std::function<std::unique_ptr<ShareWorker>()> factory;
    return factory;
}
}  // namespace

std::unique_ptr<ShareWorker> ShareWorker::Create() {
    if (Factory()) return Factory()();
    return CreatePlatformWorker();
}

void ShareWorker::SetFactory(std::function<std::unique_ptr<ShareWorker>()> factory) { Factory() = std::move(factory); }

}  // namespace MyLib
