// What the engine tests share: the fixtures made at build time beside the test program, the
// Pentra strings, a clean program data folder and a fixed clock.
#pragma once

#include "mfc/String.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/ResourceModule.h"

#include <gtest/gtest.h>

#include <string>
#include <time.h>

namespace EngineTest
{

std::string FixturePath(const std::string& name);
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// 31 May 2024, 12:00:00 UTC, and a clock the tests move.
extern time_t g_now;
time_t TestNow();
const time_t kMay31Noon = 1717156800;

// A test whose program data folder starts and ends empty, with Pentra's strings and the clock.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_scratch;
};

}  // namespace EngineTest
