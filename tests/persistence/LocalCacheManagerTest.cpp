/*
 * Checks the tag-to-value cache: saving a tag again replaces its value, and loading a missing tag
 * gives the caller's default or throws if there is none. Each test clears the cache first because
 * its static calls share one store.
 */
#include "persistence/LocalCacheManager.h"

#include <gtest/gtest.h>

using Tavik::LocalCacheManager;

TEST(LocalCacheManagerTest, StoresReplacesAndRemovesValues) {
    LocalCacheManager::Clear();
    LocalCacheManager::Save("DefaultScreenHalfHeight", 667);
    LocalCacheManager::Save("DefaultScreenHalfHeight", 960);
    EXPECT_EQ(LocalCacheManager::Load<int>("DefaultScreenHalfHeight"), 960);
    EXPECT_TRUE(LocalCacheManager::Exists("DefaultScreenHalfHeight"));
    EXPECT_TRUE(LocalCacheManager::Remove("DefaultScreenHalfHeight"));
    EXPECT_FALSE(LocalCacheManager::Remove("DefaultScreenHalfHeight"));
    EXPECT_FALSE(LocalCacheManager::Exists("DefaultScreenHalfHeight"));
}

TEST(LocalCacheManagerTest, MissingOrMistypedTagGivesTheDefaultOrAnError) {
    LocalCacheManager::Clear();
    LocalCacheManager::Save("Debug", std::string("x"));
    // A value of another type counts like a missing one when a default is given: the stored text
    // yields 7.
    EXPECT_EQ(LocalCacheManager::Load<int>("Debug", 7), 7);
    EXPECT_EQ(LocalCacheManager::Load<int>("Nothing", 3), 3);
    Engine::LogCapture log;
    EXPECT_THROW(LocalCacheManager::Load<int>("Nothing"), std::out_of_range);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}
