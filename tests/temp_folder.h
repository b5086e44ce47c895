// A fixture with a folder of the test's own under the temporary folder, named
// after the test, empty when the test starts and gone when it ends. Every
// test runs in a process of its own, so the names keep parallel ones apart.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vt::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("vt_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

}  // namespace vt::test
