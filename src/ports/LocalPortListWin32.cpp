// Local serial ports on Windows from the SERIALCOMM registry key, where every serial
// driver lists its COM names while the port is present.
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/files/Utf8Path.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

// COM2 before COM10: by the number after the letters.
bool comesBefore(const LocalPortDescription& a, const LocalPortDescription& b) {
    if (a.path.size() != b.path.size()) return a.path.size() < b.path.size();
    return a.path < b.path;
}

} // namespace

std::vector<LocalPortDescription> listLocalPorts() {
    std::vector<LocalPortDescription> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD nameLength = 256;
        wchar_t data[256];
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                               reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        // The value's name is the driver's device (\Device\Serial0, \Device\VCP0).
        const std::string device = utf8FromPath(std::filesystem::path(std::wstring(valueName, nameLength)));
        const bool usb = device.find("VCP") != std::string::npos || device.find("USB") != std::string::npos;
        ports.push_back({utf8FromPath(std::filesystem::path(std::wstring(data))),
                         usb ? "USB serial adapter" : "serial port"});
    }
    ::RegCloseKey(key);
    std::sort(ports.begin(), ports.end(), comesBefore);
    return ports;
}

} // namespace ctl
