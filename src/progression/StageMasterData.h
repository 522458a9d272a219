// StageMasterData: one row of the stage table: the stage template's name (stages are chosen by number,
// so the game itself does not read it).
#pragma once
#include "progression/BaseMasterData.h"

namespace Project::Game {

class StageMasterData : public MyLib::BaseMasterData {
public:
    const std::string& TemplateName() const { return _pf; }

    // Keys "_id", "_pf".
    static StageMasterData FromJson(const nlohmann::json& j);

private:
    std::string _pf;
};

}  // namespace Project::Game
