#include "core/formats/FileIo.h"

#include "core/common/MessageTexts.h"

namespace ctl {

Error fileFormatError(std::string_view fileName, std::size_t offset, std::string_view problem) {
    return makeError(Tx(msgFileAtOffset, {fileName, std::to_string(offset), problem}));
}

} // namespace ctl
