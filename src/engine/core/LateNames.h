// LateNames: a first, light read of a content file whose object entries give their "children" before
// their "name" (the stage editor writes keys in alphabetical order). It finds those entries' names and
// template addresses, by the number of each entry's opening brace in the file, so that the object
// stream, which builds children before it reaches their parent's name, can name the parent in their
// messages. Internal to the template loader.
#pragma once

#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class LateNames {
public:
    explicit LateNames(bool sceneFile) : scene(sceneFile) {}
    struct Found {
        std::string name, address;
    };
    std::map<std::size_t, Found> found;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return Value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(); }
    bool binary(nlohmann::json::binary_t&) { return Value(); }
    bool string(nlohmann::json::string_t& v) {
        if (!stack.empty()) {
            Level& top = stack.back();
            if (top.entry && top.afterChildren && top.key == Key::Name) found[top.ordinal].name = v;
            if (top.entry && top.afterChildren && top.key == Key::Template) found[top.ordinal].address = v;
        }
        return Value();
    }
    bool start_object(std::size_t) {
        ++opened;
        const bool entry = stack.empty() ? !scene : stack.back().entries;
        Value();
        return Push({entry, false, opened, false, Key::Other});
    }
    bool start_array(std::size_t) {
        const bool entries = !stack.empty() && ((stack.back().entry && stack.back().key == Key::Children) ||
                                                (scene && stack.size() == 1 && stack.back().key == Key::Objects));
        Value();
        return Push({false, entries, 0, false, Key::Other});
    }
    bool end_object() { return Pop(); }
    bool end_array() { return Pop(); }
    bool key(nlohmann::json::string_t& k) {
        Level& top = stack.back();
        top.key = k == "name" ? Key::Name : k == "template" ? Key::Template : k == "children" ? Key::Children
                : k == "objects" ? Key::Objects : Key::Other;
        if (top.key == Key::Children) top.afterChildren = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Key { Other, Name, Template, Children, Objects };
    struct Level {
        bool entry;    // an object entry
        bool entries;  // an array of object entries
        std::size_t ordinal;
        bool afterChildren;  // its "children" key was read
        Key key;       // the key just read
    };
    bool scene;
    std::size_t opened = 0;
    std::vector<Level> stack;

    bool Value() {
        if (!stack.empty()) stack.back().key = Key::Other;
        return true;
    }
    bool Push(Level l) {
        if (stack.size() >= static_cast<std::size_t>(kMaxContentNesting)) return false;  // refused by the build
        stack.push_back(l);
        return true;
    }
    bool Pop() {
        stack.pop_back();
        return true;
    }
};

}  // namespace Engine
