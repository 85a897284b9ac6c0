/*
 * Walks a JSON value recursively, appending to one string and indenting two more spaces per level.
 * Non-empty objects, and lists with a container among their items, take a line per entry; lists of
 * plain values are packed to the line width. Everything else is dumped as it is.
 */
#include "cli/JsonLayout.h"

#include <algorithm>

namespace ctl::cli {
namespace {

constexpr std::size_t kLineWidth = 100;
constexpr int kIndent = 2;

bool isPlain(const json& v) { return !v.is_object() && !v.is_array(); }

// Counts bytes since the last newline, so a UTF-8 letter of two bytes counts as two columns.
std::size_t column(const std::string& out) {
    const auto newline = out.rfind('\n');
    return newline == std::string::npos ? out.size() : out.size() - newline - 1;
}

void layOut(const json& value, int indent, std::string& out) {
    const std::string inner(static_cast<std::size_t>(indent + kIndent), ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t left = value.size();
        for (const auto& [key, item] : value.items()) {
            out += inner + json(key).dump() + ": ";
            layOut(item, indent + kIndent, out);
            out += --left > 0 ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else if (value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), isPlain)) {
        out += "[";
        bool first = true;
        for (const json& item : value) {
            const std::string text = item.dump();
            if (!first) {
                out += ",";
                // Room is needed for a space, the value and the comma or bracket after it: at
                // column 95 a three-character value gives exactly 100 and stays, a four-character
                // one starts a new line.
                if (column(out) + 1 + text.size() + 1 > kLineWidth) {
                    out += "\n" + inner;
                } else {
                    out += " ";
                }
            }
            out += text;
            first = false;
        }
        out += "]";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += inner;
            layOut(value[i], indent + kIndent, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else {
        out += value.dump();
    }
}

} // namespace

std::string jsonLayoutText(const json& value) {
    std::string out;
    layOut(value, 0, out);
    return out + "\n";
}

} // namespace ctl::cli
