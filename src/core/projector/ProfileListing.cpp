/*
 * Builds the whole listing in memory as Windows-1250 bytes. Title lines go straight to the output,
 * while cells fill a page buffer column by column and come out row by row once 180 are there.
 * Lines must therefore precede the cells, and finish() must come last, as it flushes the
 * unfinished page and moves the output away.
 */
#include "core/projector/ProfileListing.h"

#include "core/common/Cp1250.h"
#include "core/formats/FileIo.h"

#include <array>

namespace ctl {
namespace {

constexpr std::size_t kRowsPerPage = 60;
constexpr std::size_t kColumnsPerPage = 3;
constexpr std::size_t kCellWidth = 20;
constexpr std::string_view kColumnSeparator = "   |   ";
constexpr std::string_view kLineEnd = "\r\n";

using Bytes = std::vector<std::uint8_t>;

// Padding follows the conversion, so the width counts single-byte characters. Longer text is not
// cut and pushes the columns after it to the right: a range such as "  0 - 127   " takes 12 of the
// 20, leaving 8 for the name.
Bytes cell(std::string_view text) {
    Bytes bytes = utf8ToCp1250(text);
    if (bytes.size() < kCellWidth) bytes.resize(kCellWidth, ' ');
    return bytes;
}

std::string rightAligned3(int value) {
    std::string text = std::to_string(value);
    // The size test keeps the unsigned subtraction from wrapping for texts longer than three
    // characters.
    return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
}

class ListingWriter {
public:
    void line(std::string_view text) {
        const Bytes bytes = utf8ToCp1250(text);
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        out_.insert(out_.end(), kLineEnd.begin(), kLineEnd.end());
    }

    void addCell(Bytes text) {
        page_[filled_] = std::move(text);  // column * 60 + row
        if (++filled_ == kRowsPerPage * kColumnsPerPage) writePage();
    }

    // The unfinished last page: a page with one column gives its filled rows and one
    // empty line, any other page all 60 rows.
    Bytes finish() {
        // Exactly 60 cells also count as one column and end with the empty line.
        if (filled_ > 0 && filled_ <= kRowsPerPage) {
            for (std::size_t row = 0; row < filled_; ++row) rawLine(page_[row]);
            line("");
        } else if (filled_ > kRowsPerPage) {
            writePage();
        }
        return std::move(out_);
    }

private:
    void rawLine(const Bytes& bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        out_.insert(out_.end(), kLineEnd.begin(), kLineEnd.end());
    }

    // Rows of the columns in use; a row below a column's last cell shows it empty.
    void writePage() {
        // Rounds up to whole columns: 60 cells give 1, 61 give 2 and 180 give 3.
        const std::size_t columns = (filled_ + kRowsPerPage - 1) / kRowsPerPage;
        for (std::size_t row = 0; row < kRowsPerPage; ++row) {
            Bytes text = page_[row];
            for (std::size_t column = 1; column < columns; ++column) {
                text.insert(text.end(), kColumnSeparator.begin(), kColumnSeparator.end());
                // Past the last cell this is an empty, unpadded entry, so the row ends right after
                // the separator.
                const Bytes& next = page_[column * kRowsPerPage + row];
                text.insert(text.end(), next.begin(), next.end());
            }
            rawLine(text);
        }
        // Without this, cells of the previous page would show up below the last cell of a shorter
        // one.
        page_ = {};
        filled_ = 0;
    }

    Bytes out_;
    std::array<Bytes, kRowsPerPage * kColumnsPerPage> page_{};
    std::size_t filled_ = 0;
};

} // namespace

std::vector<std::uint8_t> exportListing(const ProjectorProfile& profile) {
    const std::string rule(kCellWidth, '-');
    ListingWriter out;
    out.line(rule);
    out.line("FILE made by VOSTREL");
    out.line(rule);
    out.line("");
    out.line(profile.name);
    out.line("(" + std::to_string(profile.channelCount) + "ch)");
    out.line(rule);
    out.line("");

    for (int ch = 1; ch <= profile.channelCount; ++ch) {
        out.addCell(cell(std::to_string(ch) + ". "));
        out.addCell(cell(profile.channelNames[ch - 1]));
        out.addCell(cell(""));
        const auto& list = profile.presets[ch - 1];
        const std::size_t length = presetListLength(profile, ch);
        for (std::size_t e = 0; e < length; ++e) {
            // Only range ends are stored, so a start is the previous end plus one: ends 10 and 20
            // are listed as "  0 -  10" and " 11 -  20".
            const std::string start = e == 0 ? "  0" : rightAligned3(list[e - 1].rangeTo + 1);
            out.addCell(cell(start + " - " + rightAligned3(list[e].rangeTo) + "   " + list[e].name));
        }
        out.addCell(cell(rule));
        out.addCell(cell(""));
    }
    return out.finish();
}

Result<void> exportListingFile(const ProjectorProfile& profile, const std::string& path) {
    return writeFileReplacing(path, exportListing(profile));
}

} // namespace ctl
