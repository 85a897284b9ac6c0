#include "core/transfer/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/app/MessageTexts.h"

namespace ctl {
namespace {

std::string reason() {
    const int code = errno;
    return code != 0 ? std::string(std::strerror(code)) : Tx(msgInputOutputError);
}

} // namespace

Error fileFormatError(std::string_view fileName, std::size_t offset, std::string_view problem) {
    return makeError(Tx(msgFileAtOffset, {fileName, std::to_string(offset), problem}));
}

Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return makeError(Tx(msgFileIsFolder, {path}));
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return makeError(Tx(msgCannotOpenFile, {path, reason()}));
    // The file's size, when known, sizes the first read; reading goes on to the end or
    // to maxBytes, so a file that changes meanwhile is still read correctly.
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    std::size_t request = ec ? std::size_t{1} << 20 : static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, maxBytes));
    FilePrefix prefix;
    while (prefix.bytes.size() < maxBytes) {
        request = std::max<std::size_t>(1, std::min(request, maxBytes - prefix.bytes.size()));
        const std::size_t before = prefix.bytes.size();
        prefix.bytes.resize(before + request);
        in.read(reinterpret_cast<char*>(prefix.bytes.data() + before), static_cast<std::streamsize>(request));
        const auto got = static_cast<std::size_t>(in.gcount());
        prefix.bytes.resize(before + got);
        if (in.bad()) return makeError(Tx(msgCannotReadFile, {path, reason()}));
        if (got < request) break;
        request = std::size_t{1} << 20;
    }
    if (prefix.bytes.size() == maxBytes) {
        in.clear();
        prefix.longer = in.peek() != std::ifstream::traits_type::eof();
    }
    return prefix;
}

Result<void> writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".saving";
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return makeError(Tx(msgCannotCreateTemporary, {path, temporary.string(), reason()}));
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            const std::string why = reason();
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return makeError(Tx(msgCannotWriteKeepsEarlier, {path, why}));
        }
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return makeError(Tx(msgCannotWriteKeepsEarlier, {path, reason()}));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return makeError(Tx(msgCannotReplaceKeepsEarlier, {path, ec.message()}));
    }
    return {};
}

} // namespace ctl
