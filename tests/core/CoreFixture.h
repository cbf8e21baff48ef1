/*
 * Gives each test a clean DBManager and a helper that builds keyed variables. SetUp resets before
 * it sets the store, and TearDown resets again while the store member still exists. Variables made
 * here join in only once the test calls OnEnable.
 */
#pragma once

#include "core/variables/DBManager.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh registry over an in-memory store for every test.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
    }
    void TearDown() override { Keel::Variables::DBManager::Reset(); }

    template <typename T> std::unique_ptr<T> Make(const std::string& key, bool reset = true) {
        auto v = std::make_unique<T>();
        v->SetName(key);
        v->Key = key;
        v->ResetToDefaultOnPlay = reset;
        return v;
    }

    Platform::MemoryPreferenceStore store;
};
