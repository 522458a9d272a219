// Probe: a component that records every hook it receives, in order, into a shared journal.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> Take() {
        auto out = lines;
        lines.clear();
        return out;
    }
};

class Probe : public Engine::Component {
public:
    Journal* journal = nullptr;
    std::string tag = "p";
    void Log(const char* hook) {
        if (journal) journal->Add(tag + "." + hook);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnGUI() override { Log("OnGUI"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// A probe on a new object named `name` in the active scene (or under `parent`).
inline Probe* MakeProbe(Journal& j, const std::string& name, Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* p = go->AddComponent<Probe>();
    p->journal = &j;
    p->tag = name;
    // Awake/OnEnable ran inside AddComponent before the journal was set: record them now.
    j.Add(name + ".Awake");
    j.Add(name + ".OnEnable");
    return p;
}
