// EngineFixture: a clean engine for each test: empty world with one scene "Test", clocks at start-up
// values, no modules, no queued input. Frames() runs the real frame loop on a fixed frame time.
#pragma once
#include "engine/app/EngineReset.h"
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

class EngineFixture : public testing::Test {
protected:
    void SetUp() override {
        Engine::ResetAll();
        Engine::World::Get().CreateScene("Test");
    }
    void TearDown() override { Engine::ResetAll(); }
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Frame(dt);
    }
};
