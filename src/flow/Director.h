// Director: the application-wide owner of the game's tables and run-wide stores. It lives on the
// start-up object that survives scene loads, for the whole run.
#pragma once
#include "flow/SingletonBehaviour.h"
#include "flow/TemporaryDataStore.h"

#include <memory>

namespace Project::Common {

class Director : public MyLib::SingletonBehaviour<Director> {
public:
    static constexpr const char* kFullTypeName = "Project.Common.Director";

    Project::Game::TemporaryDataStore& TempData() { return *tempData; }

    void Awake() override;

private:
    std::unique_ptr<Project::Game::TemporaryDataStore> tempData;
};

}  // namespace Project::Common
