#include "core/transfer/FileIo.h"

namespace ctl {

Error fileFormatError(std::string_view fileName, std::size_t offset, std::string_view problem) {
    return makeError("\"" + std::string(fileName) + "\" at offset " + std::to_string(offset) + ": " +
                     std::string(problem));
}

} // namespace ctl
