// The parts of saving a file that are the same on every system; opening, committing
// and the system calls themselves are in FileReplacerPosix.cpp and FileReplacerWin32.cpp.
#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"

#include <cstring>
#include <random>

namespace ctl {

// Returns 16 hexadecimal digits, lowest four bits first, so a value ending in 2f gives a text
// starting "f2". The generator is kept per thread and needs no lock, and each call mixes in fresh
// device bits.
std::string randomFileSuffix() {
    static thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t value = generator() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 16);
    std::string text(16, '0');
    for (auto& c : text) {
        c = kHex[value & 0xF];
        value >>= 4;
    }
    return text;
}

// The source is left finished and without a temporary name, so its destructor removes nothing and
// its append() is refused. A plain move of the name would not guarantee an empty string.
FileReplacer::FileReplacer(FileReplacer&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)),
      buffer_(std::move(other.buffer_)),
      finished_(std::exchange(other.finished_, true)) {}

FileReplacer& FileReplacer::operator=(FileReplacer&& other) noexcept {
    if (this != &other) {
        // Gives up this object's own unfinished write first; otherwise its temporary file would
        // stay behind once the name is overwritten.
        discard();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::move(other.fd_);
        buffer_ = std::move(other.buffer_);
        finished_ = std::exchange(other.finished_, true);
    }
    return *this;
}

FileReplacer::~FileReplacer() { discard(); }

void FileReplacer::discard() {
    // Closed before the removal, because Windows normally refuses to delete a file that is still
    // open. Calling this twice is harmless: the descriptor and the name are then already empty.
    fd_.reset();
    if (!temporary_.empty()) removeFileQuietly(temporary_);
    temporary_.clear();
    buffer_.clear();
    finished_ = true;
}

Error FileReplacer::failure(const std::string& why) {
    // Read before discard() clears the name. Without a temporary file the bytes went straight into
    // a pipe or device, so there is no earlier file to mention.
    const bool replacing = !temporary_.empty();
    discard();
    return cannotSaveFileError(path_, replacing ? earlierFileUnchangedReason(why) : why);
}

Result<void> FileReplacer::flushBuffer() {
    if (buffer_.empty()) return {};
    const int error = writeAllToFile(fd_.get(), buffer_.data(), buffer_.size());
    buffer_.clear();
    // A failed write ends the whole save: failure() discards the object, and later calls of
    // append() report it as closed.
    if (error != 0) return failure(std::strerror(error));
    return {};
}

Result<void> FileReplacer::append(std::span<const std::uint8_t> bytes) {
    if (finished_ || !fd_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    if (buffer_.size() + bytes.size() <= kFileReplacerBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return {};
    }
    // The buffered bytes have to go out before the new ones, or the file would get them in the
    // wrong order.
    if (auto flushed = flushBuffer(); !flushed) return flushed;
    if (bytes.size() < kFileReplacerBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return {};
    }
    // A piece at least as large as the buffer is written directly, which saves copying it.
    if (const int error = writeAllToFile(fd_.get(), bytes.data(), bytes.size()); error != 0) {
        return failure(std::strerror(error));
    }
    return {};
}

Result<void> FileReplacer::append(std::string_view text) {
    return append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void> writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::span<const std::string> inputs) {
    auto file = FileReplacer::open(path, inputs);
    if (!file) return file.error();
    // On an early return the local object goes out of scope, and its destructor cleans up whatever
    // append() has not already discarded.
    if (auto appended = file->append(bytes); !appended) return appended;
    return file->commit();
}

Result<void> writeFileReplacing(const std::string& path, std::string_view text, std::span<const std::string> inputs) {
    return writeFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), inputs);
}

} // namespace ctl
