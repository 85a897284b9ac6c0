// A POSIX file descriptor that is closed when it goes out of scope, and the words for
// a file's type in error messages. Used only inside the file reader and writer.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace ctl {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes the descriptor; returns 0 or the errno of a failed close.
    int reset();

private:
    int fd_ = -1;
};

// "it is a folder, not a file", "it is a FIFO, not a regular file", ...
std::string describeFileType(mode_t mode);

} // namespace ctl
