// SkinNames: the names players see for the car skins ("Tangerine"), read once per run from the content
// file Cars/Names.json, an object from car template name to display name. A skin without an entry (or a
// missing or bad file, which is logged) is shown by its template name.
#pragma once
#include <string>

namespace Project::Game {

class SkinNames {
public:
    static std::string Get(const std::string& templateName);
    // Forgets the names read (tests change the assets folder).
    static void Reset();
};

}  // namespace Project::Game
