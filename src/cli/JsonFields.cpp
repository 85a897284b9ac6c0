#include "cli/JsonFields.h"

#include "core/transfer/FileIo.h"

namespace ctl::cli {

json readJsonFile(const std::string& path, std::size_t maxBytes, const std::string& what) {
    auto file = readFilePrefix(path, maxBytes);
    if (!file) throw CommandFailed(file.error().message);
    if (file->longer) throw CommandFailed("\"" + path + "\" is too large for " + what);
    try {
        return json::parse(file->bytes.begin(), file->bytes.end());
    } catch (const nlohmann::json::exception& e) {
        throw CommandFailed("\"" + path + "\" is not valid JSON: " + e.what());
    }
}

} // namespace ctl::cli
