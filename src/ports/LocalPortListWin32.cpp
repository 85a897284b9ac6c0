// Local serial ports on Windows: the present devices of the Ports class (SetupDi), with
// the driver's friendly name and maker, and those of the SERIALCOMM registry key that
// the class does not list (every serial driver names its COM ports there; a virtual
// port driver may do so without a device of the class).
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>

#include <string>

#include "core/files/Utf8Path.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

// A path holds wide text on Windows, so the string goes in unchanged and utf8FromPath converts it.
std::string utf8(const std::wstring& text) { return utf8FromPath(std::filesystem::path(text)); }

// A text property of the device, or empty when it is missing, is not a plain string or does not
// fit the buffer.
std::wstring deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[512] = {};
    DWORD type = 0;
    // The size given is one character short of the zeroed buffer, so the text ends in a null even
    // if the stored one does not.
    if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type, reinterpret_cast<BYTE*>(text),
                                             sizeof(text) - sizeof(wchar_t), nullptr) ||
        type != REG_SZ) {
        return {};
    }
    return text;
}

// A string value of an open key, or empty.
std::wstring stringValue(HKEY key, const wchar_t* name) {
    wchar_t text[256] = {};
    // In bytes, not characters, and one character short so that the zeroed buffer keeps its final
    // null.
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return text;
}

std::vector<LocalPortDescription> portsOfThePortsClass() {
    std::vector<LocalPortDescription> ports;
    HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return ports;
    SP_DEVINFO_DATA device{};
    // SetupDi checks this size and refuses the structure if it is not set.
    device.cbSize = sizeof(device);
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        // SetupDiOpenDevRegKey reports failure with this value, not with null.
        if (key == INVALID_HANDLE_VALUE) continue;
        const std::wstring portName = stringValue(key, L"PortName");
        ::RegCloseKey(key);
        // Searching from position 0 only tests the prefix, so LPT1 is skipped, and so is the empty
        // name of a device without a PortName value.
        if (portName.rfind(L"COM", 0) != 0) continue; // printer ports share the class
        std::string description = utf8(deviceProperty(devices, device, SPDRP_FRIENDLYNAME));
        const std::string maker = utf8(deviceProperty(devices, device, SPDRP_MFG));
        if (description.empty()) description = "serial port";
        // The maker is added only when the friendly name does not already contain it: "serial
        // port" with maker "ABC" becomes "serial port (ABC)".
        if (!maker.empty() && description.find(maker) == std::string::npos) description += " (" + maker + ")";
        ports.push_back({utf8(portName), description});
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

std::vector<LocalPortDescription> portsOfTheSerialCommKey() {
    std::vector<LocalPortDescription> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        // Both lengths are in and out: the call overwrites them with what it stored, so they are
        // set afresh for each value. The name's is in characters, the data's in bytes.
        DWORD nameLength = 256;
        wchar_t data[256];
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                               reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        // Registry strings may lack their null. "COM3" stored with one is 10 bytes, so index 5 is
        // written; the largest possible index is 510 / 2 = 255, the last element.
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        // The value's name is the driver's device (\Device\Serial0, \Device\VCP0).
        const std::string device = utf8(std::wstring(valueName, nameLength));
        // This key holds no friendly name, so the description is told from the device name:
        // \Device\VCP0 gives "USB serial adapter", \Device\Serial0 "serial port".
        const bool usb = device.find("VCP") != std::string::npos || device.find("USB") != std::string::npos;
        ports.push_back({utf8(data), usb ? "USB serial adapter" : "serial port"});
    }
    ::RegCloseKey(key);
    return ports;
}

} // namespace

std::vector<LocalPortDescription> listLocalPorts() {
    return mergeLocalPortLists(portsOfThePortsClass(), portsOfTheSerialCommKey());
}

} // namespace ctl
