// controller-cli write and list against the simulator (real time: small copies only).
#include "core/cli/CliTestSupport.h"

#include <nlohmann/json.hpp>

#include "core/common/LinkConstants.h"
#include "core/formats/DataFileHeader.h"

namespace ctl::cli {
namespace {

class WriteCommand : public TempFolderTest {
protected:
    // A KV one-program file: header, information block, 1024 program bytes.
    std::string kvProgramFile(const std::string& name = "prog.bin") {
        const auto header = encodeDataFileHeader(16, 3, {}, FileDate{2026, 12, 21});
        std::string bytes(header.bytes.begin(), header.bytes.end());
        for (int i = 0; i < 254 + 1024; ++i) bytes.push_back(static_cast<char>(i * 7));
        return write(name, bytes);
    }
};

TEST_F(WriteCommand, RefusesWhatTheFileAndOptionsDecideBeforeContact) {
    const std::string file = kvProgramFile("prog.dat");
    // A port that does not exist (a COM name is a port name on every system): a refusal
    // must come before any contact is tried.
    const CliRun wrongName = run({"write", "--port", "COM250", file, "--place", "1"});
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_NE(wrongName.err.find("bin"), std::string::npos);
    const CliRun noSignature = run({"write", "--port", "COM250", write("x.bin", "not a data file")});
    EXPECT_EQ(noSignature.exitCode, 2);
    const CliRun badBaud = run({"write", "--port", "COM250", kvProgramFile(), "--baud", "1234"});
    EXPECT_EQ(badBaud.exitCode, 2);
}

TEST_F(WriteCommand, CopiesVerifiesAndReportsAsJson) {
    const CliRun r = run({"write", "--port", "sim:kv8", kvProgramFile(), "--place", "3", "--verify", "--json",
                          "--baud", "115200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], "ready");
    EXPECT_EQ(j["place"], 3);
    EXPECT_EQ(j["verified"], true);
    EXPECT_EQ(j["bytesSent"], 3 * 20 + 20 + 1024); // three one-byte EEPROM steps, one program write
}

TEST_F(WriteCommand, VerifyFindsAnInjectedMemoryFault) {
    const CliRun r = run({"write", "--port", "sim:kv8,corrupt-write=10", kvProgramFile(), "--place", "1", "--verify",
                          "--json", "--baud", "115200"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "mismatch");
    EXPECT_NE(r.err.find("address 0x000009"), std::string::npos) << r.err;
}

TEST_F(WriteCommand, APlaceOutOfRangeIsRefusedAfterTheIdentification) {
    const CliRun r = run({"write", "--port", "sim:kv8", kvProgramFile(), "--place", "33", "--baud", "115200"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("1 to 32"), std::string::npos) << r.err;
}

// A 32U image: loader code, section lengths (2 at 33, 1 at 37), sections 1, 2 and 3.
std::string digi32uImage(std::uint8_t loaderCode) {
    std::string f(64, '\0');
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), f.begin());
    f[16] = 39;
    f[17] = 5;
    f[23] = static_cast<char>(loaderCode);
    f[33] = 3; // section 2
    f[37] = 4; // section 1
    f += std::string{static_cast<char>(loaderCode), 1, 2, 3} + "abc" + "0123456789";
    return f;
}

TEST_F(WriteCommand, UpgradesFromTheLoaderAndAsksForANewContactOnAnotherLoader) {
    const std::string image = write("fw.bin", digi32uImage(1));
    const CliRun fromLoader = run({"write", "--port", "sim:digi32u,firmware=missing", image, "--json"});
    ASSERT_EQ(fromLoader.exitCode, 0) << fromLoader.err;
    EXPECT_EQ(nlohmann::json::parse(fromLoader.out)["outcome"], "ready");
    const CliRun otherLoader = run({"write", "--port", "sim:digi32u,loader=4", image, "--json"});
    EXPECT_EQ(otherLoader.exitCode, 4) << otherLoader.err;
    EXPECT_EQ(nlohmann::json::parse(otherLoader.out)["outcome"], "recontact");
}

TEST_F(WriteCommand, ListGivesTheNumberedPlacesAndRefusesAMissingGroup) {
    const CliRun programs = run({"list", "--port", "sim:kv8", "--group", "programs", "--json"});
    ASSERT_EQ(programs.exitCode, 0) << programs.err;
    const auto j = nlohmann::json::parse(programs.out);
    EXPECT_EQ(j["group"], "programs");
    EXPECT_EQ(j["entries"].size(), 32u);
    EXPECT_EQ(run({"list", "--port", "sim:kv8", "--group", "shapes"}).exitCode, 2);
}

} // namespace
} // namespace ctl::cli
