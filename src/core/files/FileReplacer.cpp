// The parts of saving a file that are the same on every system; opening, committing
// and the system calls themselves are in FileReplacerPosix.cpp and FileReplacerWin32.cpp.
#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"
#include "core/files/Utf8Path.h"

#include <cstring>
#include <filesystem>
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

namespace {

constexpr std::string_view kTemporaryPrefix = ".ctl-saving-";
constexpr std::size_t kSuffixDigits = 16;
constexpr int kMaxRecoveredNames = 1000;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

std::string temporaryFileName(std::uint64_t processId) {
    return std::string(kTemporaryPrefix) + std::to_string(processId) + "-" + randomFileSuffix();
}

std::optional<std::uint64_t> temporaryFileOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 19) return std::nullopt;
    std::uint64_t id = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const std::string_view suffix = name.substr(dash + 1);
    if (suffix.size() != kSuffixDigits) return std::nullopt;
    for (const char c : suffix) {
        if (!isHexDigit(c)) return std::nullopt;
    }
    return id;
}

void removeAbandonedTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::uint64_t self = currentProcessId();
    for (auto it = fs::directory_iterator(pathFromUtf8(folder), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const auto owner = temporaryFileOwner(utf8FromPath(it->path().filename()));
        // This process's own temporary files belong to saves still running.
        if (owner && *owner != self && !processIsRunning(*owner)) removeIfUnused(utf8FromPath(it->path()));
    }
}

std::string recoveredFileName(const std::string& target, int n) {
    const std::filesystem::path path = pathFromUtf8(target);
    const std::string extension = utf8FromPath(path.extension());
    const std::string stem = target.substr(0, target.size() - extension.size());
    return stem + ".recovered-" + std::to_string(n) + extension;
}

FileReplacer::FileReplacer(FileReplacer&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)),
      buffer_(std::move(other.buffer_)),
      existing_(other.existing_),
      finished_(std::exchange(other.finished_, true)) {}

FileReplacer& FileReplacer::operator=(FileReplacer&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::move(other.fd_);
        buffer_ = std::move(other.buffer_);
        existing_ = other.existing_;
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

Error FileReplacer::keepComplete(const std::string& why) {
    std::string keptIn = temporary_;
    for (int n = 1; n <= kMaxRecoveredNames; ++n) {
        const std::string name = recoveredFileName(target_, n);
        const MoveOutcome moved = moveFile(temporary_, name, ExistingTarget::Keep);
        if (moved.moved) {
            keptIn = name;
            break;
        }
        if (!moved.targetExists) break;
    }
    temporary_.clear(); // complete data: never removed from here on
    discard();
    return cannotSaveFileError(path_, dataKeptReason(why, keptIn));
}

Result<void> FileReplacer::commit() {
    if (finished_ || !fd_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    if (auto flushed = flushBuffer(); !flushed) return flushed;
    if (temporary_.empty()) { // written directly into a FIFO or a device
        const int error = fd_.reset();
        finished_ = true;
        if (error != 0) return cannotSaveFileError(path_, std::strerror(error));
        return {};
    }
    if (const int error = syncFileToDisk(fd_.get()); error != 0) return failure(std::strerror(error));
    if (const int error = fd_.reset(); error != 0) return failure(std::strerror(error));
    const MoveOutcome moved = moveFile(temporary_, target_, existing_);
    if (!moved.moved) return keepComplete(moved.targetExists ? targetAppearedReason() : moved.reason);
    temporary_.clear();
    finished_ = true;
    syncFolderOf(target_);
    return {};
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

namespace ctl {

void removeFileIfPresent(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(pathFromUtf8(path), error)) removeFileQuietly(path);
}

} // namespace ctl
