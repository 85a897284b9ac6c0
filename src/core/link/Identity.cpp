/*
 * Turns the stored date parts, serial number and version bytes of an identity into display texts,
 * plus a year-first date that does not depend on the language.
 */
#include "core/link/Identity.h"

namespace ctl {

namespace {

std::string dateText(const std::string& year, const std::string& month, const std::string& day,
                     Language lang) {
    if (lang == Language::Hungarian) return year + "." + month + "." + day + ".";
    return day + "/" + month + "/" + year;
}

} // namespace

std::string ProductionDateText(const Identity& identity, Language lang) {
    return " " + dateText(identity.gProdYear, identity.gProdMonth, identity.gProdDay, lang);
}

std::string ReleaseDateText(const Identity& identity, Language lang) {
    return dateText(identity.gReleaseYear, identity.gReleaseMonth, identity.gReleaseDay, lang);
}

std::string SerialNumberText(std::uint32_t serialNumber) {
    return " " + std::to_string(serialNumber);
}

std::string SoftwareVersionText(std::uint8_t major, std::uint8_t minor) {
    // Going through stoi drops the leading zero of the major, while the minor keeps its own: 3 and
    // 7 give " v.3.07".
    return " v." + std::to_string(std::stoi(TwoDigits(major))) + "." + TwoDigits(minor);
}

std::string BootVersionText(std::uint8_t bootVersion) {
    if (bootVersion == 0) return {};
    // Each nibble prints in decimal, so 0x1A gives "1.10".
    return std::to_string(bootVersion >> 4) + "." + std::to_string(bootVersion & 0x0F);
}

std::string IsoDate(const std::string& year, const std::string& month, const std::string& day) {
    // One missing part empties the whole text, so no partial date comes out.
    if (year.empty() || month.empty() || day.empty()) return {};
    return year + "-" + month + "-" + day;
}

} // namespace ctl
