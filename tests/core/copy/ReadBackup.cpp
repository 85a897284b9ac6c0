/*
 * Runs a complete save against a simulated controller and hands back the file together with the
 * memory it came from. Control passes from contact and identification, through an optional item
 * list, to the save itself. Callbacks store their results in optionals, and the virtual scheduler
 * is run until the awaited one is filled or the time limit is reached.
 */
#include "ReadBackup.h"

#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "core/link/VirtualScheduler.h"
#include "core/copy/DeviceToFile.h"
#include "core/formats/FileIo.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace ctl::test {

ReadBackup saveWithTheReadSide(const std::string& model, SaveGroup group, int item,
                               const std::filesystem::path& folder) {
    // This is 100,000 seconds on the scheduler's clock.
    constexpr Micros kLimit = Micros{100000} * 1'000'000;
    ReadBackup backup;
    VirtualScheduler scheduler;
    SimulatedPort port("sim:" + model, scheduler, *sim::parseSimulatorName(model + ",memory=pattern"));
    SerialLink link(scheduler, &port);
    RecordingMainView mainView;
    RecordingContactView contactView;
    Connection connection(link, mainView);
    std::optional<bool> identified;
    // Set before contact starts, so that the result cannot arrive without a handler.
    connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
    if (!connection.startContact(contactView).ok() ||
        !scheduler.runUntil([&] { return identified.has_value(); }, kLimit) || !*identified) {
        backup.failure = "no contact";
        return backup;
    }
    const SaveDevice device{connection.identity().gDeviceType, connection.identity().gManufacturerCode};
    TransferEngine read(link);
    DeviceToFile saver(read);
    SilentTransferView view;

    std::optional<ReadItem> chosen;
    // Item 0 means the whole group: no list is fetched and chosen stays empty.
    if (item > 0) {
        std::optional<Result<GroupItemList>> list;
        if (!saver.fetchItemList(device, group, view, [&](const auto& r) { list = r; })) return backup;
        scheduler.runUntil([&] { return list.has_value(); }, kLimit);
        if (!list || !list->ok()) {
            backup.failure = "no item list";
            return backup;
        }
        // The entry is taken from the list because it also carries the step count, which the item
        // number alone does not give.
        chosen = list->value().readItem(item);
        if (!chosen) {
            backup.failure = "item " + std::to_string(item) + " is not in the list";
            return backup;
        }
    }
    const std::string path = (folder / "backup.bin").string();
    std::optional<SaveOutcome> saved;
    if (auto started = saver.save({device, group, chosen, {"round trip"}, path}, view,
                                  [&](const SaveOutcome& o) { saved = o; });
        !started) {
        backup.failure = started.error().message;
        return backup;
    }
    scheduler.runUntil([&] { return saved.has_value(); }, kLimit);
    if (!saved || !saved->saved()) {
        backup.failure = saved ? saved->detail : "the save did not end";
        return backup;
    }
    // The limit is 4,194,304 bytes, well above the 1,892,352 bytes of a full 64U read.
    backup.file = readFilePrefix(path, std::size_t{1} << 22)->bytes;
    backup.kind = saved->dataKind;
    backup.deviceType = device.deviceType;
    // Kept in the result because the simulator ends with the local port when this function
    // returns.
    backup.memory = port.simulator().memory();
    return backup;
}

} // namespace ctl::test
