// A file written as it grows, for logs that must survive the program (a line trace):
// created or emptied at open, appended to, and flushed whenever the caller asks, so
// that what was written before a crash is on disk. Unlike FileReplacer it writes the
// named file itself; a log is never a document the user could lose.
#pragma once

#include "core/common/Result.h"

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace ctl {

class LogFile {
public:
    // Creates the file, or empties it when it exists.
    static Result<LogFile> create(const std::string& path);

    LogFile(LogFile&&) noexcept;
    LogFile& operator=(LogFile&&) noexcept;
    ~LogFile();

    const std::string& path() const { return path_; }
    Result<void> append(std::string_view text);
    // Hands what is buffered to the system.
    Result<void> flush();
    Result<void> close();

private:
    LogFile() = default;
    Error failure();

    std::string path_;
    std::unique_ptr<std::ofstream> stream_;
};

// Removes the file; a file that is not there counts as removed.
Result<void> removeLogFile(const std::string& path);

} // namespace ctl
