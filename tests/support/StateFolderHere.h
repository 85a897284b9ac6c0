// Points the tool's state folder (the journals of interrupted copies) into a test's own
// folder while it lives, so that tests running side by side never see each other's
// journals, and puts the earlier setting back afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace ctl::test {

class StateFolderHere {
public:
    explicit StateFolderHere(const std::filesystem::path& base) : earlier_(get()) {
#ifdef _WIN32
        set(base.wstring());
        journals_ = base / "Controller";
#else
        set(base.string());
        journals_ = base / "controller";
#endif
    }
    ~StateFolderHere() { set(earlier_); }
    StateFolderHere(const StateFolderHere&) = delete;
    StateFolderHere& operator=(const StateFolderHere&) = delete;

    // The folder the journals land in.
    const std::filesystem::path& journals() const { return journals_; }

private:
#ifdef _WIN32
    using Value = std::optional<std::wstring>;
    static Value get() {
        std::wstring value(32768, L'\0');
        const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
        if (length == 0 || length >= value.size()) return std::nullopt;
        value.resize(length);
        return value;
    }
    static void set(const Value& value) { ::SetEnvironmentVariableW(L"LOCALAPPDATA", value ? value->c_str() : nullptr); }
#else
    using Value = std::optional<std::string>;
    static Value get() {
        const char* value = std::getenv("XDG_STATE_HOME");
        return value ? Value(value) : std::nullopt;
    }
    static void set(const Value& value) {
        if (value) ::setenv("XDG_STATE_HOME", value->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
#endif
    Value earlier_;
    std::filesystem::path journals_;
};

} // namespace ctl::test
