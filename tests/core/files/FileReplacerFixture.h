// The fixture of the file writer's tests: a temporary folder, and a look at what it
// holds after a write.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/common/Result.h"
#include "support/TempFolderTest.h"

namespace ctl::test {

class FileReplacerTest : public TempFolderTest {
protected:
    static std::string readText(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
    }
    static bool contains(const Error& e, const std::string& part) {
        return e.message.find(part) != std::string::npos;
    }
};

} // namespace ctl::test
