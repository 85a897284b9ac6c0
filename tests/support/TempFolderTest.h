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
        removeFolder();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { removeFolder(); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Writes `text` to `name` in the folder and returns its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    // A test may have made the folder or its files read-only: give write permission
    // back first (Windows deletes no read-only file, and a folder left behind would
    // fail the next run that reuses the process number).
    void removeFolder() const {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::error_code ignored;
            if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(dir, ec);
    }

    static std::string folderName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ctl-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests: Suite/Test/0
        return name;
    }
};

} // namespace ctl::test
