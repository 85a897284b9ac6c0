// A test fixture that gives each test its own empty folder and removes it afterwards.
// The folder is named after the process, the suite and the test, so tests run in
// parallel processes never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace ctl::test {

class TempFolderTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / folderName();

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A test may have made the folder read-only: give it back before removing it.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Writes `text` to `name` in the folder and returns its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    static std::string folderName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ctl-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests: Suite/Test/0
        return name;
    }
};

} // namespace ctl::test
