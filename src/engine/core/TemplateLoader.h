// TemplateLoader: builds objects from content files. A template file holds one object entry; a scene
// file {"objects": [...]} holds the roots of a scene. An entry has a name, layer, tag, active flag,
// transform (position, rotation, scale), components with their configured fields, children, and may
// instance another template with overrides. References between objects and components of one file
// are resolved after the whole file is built. Any error names the file and the object path.
#pragma once
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct BuiltScene {
    std::vector<std::unique_ptr<GameObject>> roots;
};

class TemplateLoader {
public:
    // Builds the roots of a scene file; nothing is live yet. Null (and an error logged) on a bad file.
    static std::optional<BuiltScene> BuildScene(const std::string& jsonText, const std::string& fileName);
    // Creates an instance of the template at `address` under `parent` (null: the active scene) and
    // makes it live. Null (and an error logged) when the template cannot be read.
    static GameObject* Instantiate(const std::string& address, Transform* parent = nullptr);
    // Same, from a template's JSON text (tests, stage files given on the command line).
    static GameObject* InstantiateText(const std::string& jsonText, const std::string& fileName, Transform* parent = nullptr);
    // Same, and the text's memory is freed as soon as the objects are built, before they come alive.
    static GameObject* InstantiateText(std::string&& jsonText, const std::string& fileName, Transform* parent = nullptr);
    // Whether a template's file parses and builds (content checks in tests); the error text when not.
    static std::optional<std::string> Validate(const std::string& address);
    // Parsed template files are kept for the rest of the run.
    static const nlohmann::json* TemplateJson(const std::string& address);
};

}  // namespace Engine
