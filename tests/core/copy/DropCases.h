// The cases a lost-line test runs for each family: the line dropped at the first, a
// middle and the last byte, with the controller reset by the drop or keeping its state
// across it, and the transfer retried within the run or resumed in a later one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ctl::test {

// The drop modes of the simulator: the cable out for 3 s with the controller reset, or
// keeping its state and baud (a basic-layout controller is then reached only at a
// configured rate the contact polls at).
inline constexpr const char* kReset = ",drop-for=3000";
inline constexpr const char* kKeep = ",drop-for=3000,drop-mode=keep";

enum class Where { First, Middle, Last };
enum class Path { Retry, Resume };

// Subject: one family's transfer, with the simulator's model name in `model`.
template <class Subject>
struct DropCase {
    const Subject* subject;
    Where where;
    const char* mode;
    Path path;
};

// The byte (counted from 1) of a transfer of `total` bytes the line drops at.
inline std::uint64_t dropByte(Where where, std::uint64_t total) {
    return where == Where::First ? 1 : where == Where::Middle ? total / 2 : total;
}

// The next run after a lost line: the cable back in, the contact of a new session.
// Rig: a ReadRig or an UpgradeRig.
template <class Rig>
bool contactInANewSession(Rig& rig) {
    rig.scheduler.advanceBy(5'000'000);
    rig.connection.closeContact();
    rig.identified.reset();
    return rig.identify();
}

template <class Subject, std::size_t N>
std::vector<DropCase<Subject>> dropCases(const Subject (&subjects)[N]) {
    std::vector<DropCase<Subject>> cases;
    for (const Subject& subject : subjects) {
        for (Where where : {Where::First, Where::Middle, Where::Last}) {
            for (const char* mode : {kReset, kKeep}) {
                for (Path path : {Path::Retry, Path::Resume}) cases.push_back({&subject, where, mode, path});
            }
        }
    }
    return cases;
}

template <class Subject>
std::string nameOf(const DropCase<Subject>& c) {
    const char* where[] = {"First", "Middle", "Last"};
    return std::string(c.subject->model) + where[static_cast<int>(c.where)] + (c.mode == kKeep ? "Keep" : "Reset") +
           (c.path == Path::Retry ? "Retry" : "Resume");
}

template <class Subject>
std::string dropCaseName(const ::testing::TestParamInfo<DropCase<Subject>>& info) {
    return nameOf(info.param);
}

// A failing case names itself in the test's output, not as a dump of its bytes.
template <class Subject>
void PrintTo(const DropCase<Subject>& c, std::ostream* os) {
    *os << nameOf(c);
}

} // namespace ctl::test
