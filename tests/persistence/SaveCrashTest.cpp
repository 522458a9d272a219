// A child process saves in a loop and is killed with SIGKILL at random moments; after every kill the
// record must load, be one the child saved (coins always 7 × stage), and never go back in stage.
// Labels: native-only
#include "PersistenceFixture.h"

#include "engine/app/Log.h"

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Project::Game::GameDataManager;
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

class SaveCrashTest : public PersistenceFixture {};

TEST_F(SaveCrashTest, KilledMidSaveLeavesARecordThatWasSaved) {
    Engine::LogCapture quiet;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int lastStage = 1;
    int tornOrLost = 0;
    for (int round = 0; round < 200; ++round) {
        // The child must not share the parent's open preferences store.
        Engine::Application::SetPersistentDataPath(dir);
        Relaunch();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto& d = GameDataManager::GameData();
            bool signalled = false;
            for (;;) {
                d.stage += 1;
                d.coin = d.stage * 7;
                d.AddSkin(d.stage % 12 + 1);
                GameDataManager::SaveGameData();
                if (!signalled) {
                    // The parent starts its random delay once a first save of this round is under way.
                    (void)!write(ready[1], "r", 1);
                    signalled = true;
                }
            }
        }
        close(ready[1]);
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Engine::Application::SetPersistentDataPath(dir);
        Relaunch();
        // The main file is never torn: reading it raises nothing.
        bool mainReadable = true;
        try {
            TavikStorageManager::Exists(TavikStorageFilename::Main_Data, "GameData");
        } catch (const std::exception&) {
            mainReadable = false;
        }
        Relaunch();
        auto& loaded = GameDataManager::GameData();
        if (!mainReadable || loaded.coin != loaded.stage * 7 || loaded.stage < lastStage) ++tornOrLost;
        EXPECT_TRUE(mainReadable) << "round " << round;
        EXPECT_EQ(loaded.coin, loaded.stage * 7) << "round " << round;
        EXPECT_GE(loaded.stage, lastStage) << "round " << round;
        lastStage = loaded.stage;
    }
    EXPECT_EQ(tornOrLost, 0);
    EXPECT_GT(lastStage, 200);  // every round got at least one save in
}
