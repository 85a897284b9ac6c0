/*
 * Checks the device-type lookups against a table written out by hand, so a changed name or flag in
 * the code under test shows up as a mismatch. One test walks the table and compares both names,
 * the display name and three yes/no properties for each code, taking the expected flags from the
 * sets below it. The others cover the one display name that depends on the manufacturer, the order
 * of the distributors, and codes outside the table.
 */
#include "core/link/DeviceTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ctl {
namespace {

// The device-type table row by row: code, main-window name, operation name.
struct TypeRow {
    int code;
    const char* mainName;
    const char* operationName;
};
// A row too many for kDeviceTypeCount fails to compile, but a missing one is zero-filled to code 0
// with null names. The two names can differ for one code: 15 is undefined on the main window yet
// "Quarnel-12" in operation.
constexpr TypeRow kTypeTable[kDeviceTypeCount] = {
    {0, "Common", "Common"},
    {1, "Dirodi Durorezudu", "Tamrode genius"},
    {2, "RX-528 Controller", "RX-528 Controller"},
    {3, "KV-8/32 Controller", "KV-8/32 Controller"},
    {4, "Dorvik 12 Controller", "Dorvik 12 Controller"},
    {5, "Tamrode digi 32U", "Tamrode digi 32U"},
    {6, "RX-256/32", "RX-256/32"},
    {7, "Vantrel 512", "Vantrel 512"},
    {8, "Corvana digi 32U", "Corvana digi 32U"},
    {9, "KV-6/32 Controller", "KV-6/32 Controller"},
    {10, "nem definiált", "not defined"},
    {11, "nem definiált", "not defined"},
    {12, "Selvin Controller", "Selvin Controller"},
    {13, "nem definiált", "not defined"},
    {14, "nem definiált", "not defined"},
    {15, "nem definiált", "Quarnel-12"},
    {16, "nem definiált", "not defined"},
    {17, "Halcyra 8 Controller", "Halcyra 8 Controller"},
    {18, "Tamrode digi 64U", "Tamrode digi 64U"},
    {19, "RX-256/64", "RX-256/64"},
    {20, "Corvana digi 64U", "Corvana digi 64U"},
    {21, "Selvin 64", "Selvin 64 Controller"},
    {22, "Tamrode digi 128U", "Tamrode digi 128U"},
    {23, "RX-512/64", "RX-512/64"},
    {24, "VANTREL 768", "VANTREL 768"},
    {25, "QZ1 Colour Changer", "QZ1 Colour Changer"},
    {26, "Blendara", "Blendara"},
    {27, "Tamrode Outdoor 1", "Tamrode Outdoor 1"},
    {28, "Quarnel Controller 1", "Quarnel Controller 1"},
    {29, "Halcyra 24", "Halcyra 24"},
    {30, "Quarnel 24", "Quarnel 24"},
    {31, "Vantrel 512", "Vantrel 512"},
};

// Having a name does not imply copy support: 26 is named in the table but absent here, as are 0
// and the codes 10, 11 and 13 to 16.
const std::set<int> kCopySupport = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                    27, 28, 29, 30, 31};
const std::set<int> kUpdateableBasic = {1, 2, 3, 4, 7, 9, 17};
const std::set<int> kClosedWithoutCommand = {1, 2, 7};

TEST(DeviceTypes, EveryRowOfTheTable) {
    for (const TypeRow& row : kTypeTable) {
        // Adds the code to each failure message, since all rows share the same expectations.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(MainTypeName(row.code), row.mainName);
        EXPECT_EQ(OperationTypeName(row.code), row.operationName);
        // With manufacturer 0 the display name is the operation name, so code 21 gives "Selvin 64
        // Controller", not "Selvin 64".
        EXPECT_EQ(DeviceDisplayName(row.code, 0), row.operationName);
        EXPECT_EQ(HasCopySupport(row.code), kCopySupport.count(row.code) == 1);
        EXPECT_EQ(IsUpdateableBasicType(row.code), kUpdateableBasic.count(row.code) == 1);
        EXPECT_EQ(DisconnectsWithoutCommand(row.code), kClosedWithoutCommand.count(row.code) == 1);
    }
}

// Both arguments must match: changing only the manufacturer (4, 1) or only the type (5, 2) gives
// the table name again.
TEST(DeviceTypes, TobrinOnlyForType4OfManufacturer2) {
    EXPECT_EQ(DeviceDisplayName(4, 2), "Tobrin");
    EXPECT_EQ(DeviceDisplayName(4, 1), "Dorvik 12 Controller");
    EXPECT_EQ(DeviceDisplayName(5, 2), "Tamrode digi 32U");
}

TEST(DeviceTypes, DistributorsInTheirOrder) {
    const char* brands[kDistributorCount] = {"Vostrel", "Sarnoth", "KRV", "PMZ", "9PINE", "Quarn Technik", "Vellar",
                                             "ORTA"};
    for (int row = 0; row < kDistributorCount; ++row) EXPECT_EQ(distributor(row).brand, brands[row]) << row;
}

TEST(DeviceTypes, CodesOutsideTheTableHaveNoCopySupport) {
    // 32 is the first code past the last row, 31; -1 lies just below the first.
    for (int code : {-1, 32, 255}) {
        EXPECT_FALSE(HasCopySupport(code)) << code;
        EXPECT_FALSE(DisconnectsWithoutCommand(code)) << code;
    }
}

} // namespace
} // namespace ctl
