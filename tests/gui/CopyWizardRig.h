// The copy wizard on a connected simulated controller in virtual time, for the wizard
// tests: data files written into its working folder, chosen in its tree, and the steps
// through its pages.
#pragma once

#include <QFile>
#include <QFileSystemModel>
#include <algorithm>
#include <initializer_list>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>

#include "WizardRig.h"
#include "core/common/LinkConstants.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/families/MemoryMap.h"
#include "gui/transfer/CopyWizard.h"
#include "gui/transfer/FileTree.h"
#include "gui/transfer/TransferWindow.h"

namespace testing_gui {

using namespace ctl;

// A unit-library firmware image: its own 64-byte header (check byte, the four section
// lengths), then four small sections.
inline std::vector<std::uint8_t> unitLibraryFirmware(int deviceType) {
    const std::vector<std::vector<std::uint8_t>> sections = {{1, 2, 3, 4}, {5, 6}, {7}, {8, 9}};
    std::vector<std::uint8_t> file(64, 0);
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), file.begin());
    file[17] = static_cast<std::uint8_t>(deviceType);
    file[32] = 1 + 2 + 3 + 4;
    const std::size_t sizeAt[] = {33, 42, 51, 60};
    for (std::size_t i = 0; i < 4; ++i) {
        file[sizeAt[i]] = static_cast<std::uint8_t>(sections[i].size());
        file.insert(file.end(), sections[i].begin(), sections[i].end());
    }
    return file;
}

// A payload of the size `kind` has in `family` (for `item`), filled with a pattern.
inline std::vector<std::uint8_t> payloadOf(ControllerFamily family, std::uint8_t kind, int item) {
    auto parts = payloadParts(family, *dataKindFromCode(kind), item);
    // The 64U family's item kinds live at the 32U family's addresses.
    if (!parts) parts = payloadParts(ControllerFamily::Digi32U, *dataKindFromCode(kind), item);
    std::vector<std::uint8_t> payload(parts ? payloadSize(*parts) : 0);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + kind);
    return payload;
}

// A connected simulated controller and the wizard on its link.
struct CopyWizardRig : WizardRig<CopyWizard> {
    explicit CopyWizardRig(const std::string& model) : WizardRig(model) { wizard.openFor(folder.path()); }
    int deviceType() const { return connection.identity().gDeviceType; }
    QListWidget* list() { return child<QListWidget>("lbFelsorolas"); }

    QString writeFile(const QString& name, std::uint8_t kind, int fileType, const std::vector<std::uint8_t>& payload) {
        const std::vector<std::string> comment = {"Spring tour"};
        const auto header = encodeDataFileHeader(kind, static_cast<std::uint8_t>(fileType), comment,
                                                 FileDate{2026, 12, 21});
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(reinterpret_cast<const char*>(header.bytes.data()), qint64(header.bytes.size()));
        file.write(reinterpret_cast<const char*>(payload.data()), qint64(payload.size()));
        return file.fileName();
    }
    FileTree* tree() { return child<FileTree>("ShellTreeView1"); }
    // A click on the file's node in the tree.
    void click(const QString& path) {
        QVERIFY(tree()->fileModel());
        const QModelIndex index = tree()->fileModel()->index(path);
        QVERIFY(index.isValid());
        tree()->setCurrentIndex(index);
        emit tree()->clicked(index);
    }
    // A firmware image (its own header, no data-file header): chosen, and Next to the
    // summary, the place page skipped.
    void chooseFirmware(const QString& name, const std::vector<std::uint8_t>& image) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
        file.close();
        click(file.fileName());
        QVERIFY2(next()->isEnabled(), qPrintable(hint()));
        QCOMPARE(child<QLabel>("lTipusInf")->text(), QString::fromStdString(Tx(txtSoftwareUpdate)));
        clickNext();
        QCOMPARE(wizard.page(), 2);
    }
    // The fixture of a unit library: units named "Unit <n>" in the slots `inUse` (status
    // byte 0x91 with bit 0 clear), every other slot free. 32U headers 256 bytes apart
    // from 0x05F100, 64U headers 512 apart from 0x150000.
    void placeUnits(std::initializer_list<int> inUse, bool digi64u = false) {
        const std::uint32_t base = digi64u ? 0x150000 : 0x05F100, step = digi64u ? 512 : 256;
        const int count = digi64u ? 256 : 99;
        auto& memory = port.simulator().memory();
        for (int slot = 1; slot <= count; ++slot) {
            const bool used = std::find(inUse.begin(), inUse.end(), slot) != inUse.end();
            const std::string name = ("Unit " + std::to_string(slot) + std::string(16, ' ')).substr(0, 16);
            auto header = memory.at(base + step * static_cast<std::uint32_t>(slot - 1));
            for (char c : name) header.write(static_cast<std::uint8_t>(c));
            memory.at(base + step * static_cast<std::uint32_t>(slot - 1) + 0x91).write(used ? 0x00 : 0x01);
        }
    }
    std::vector<std::uint8_t> memoryAt(std::uint32_t address, std::size_t length) {
        auto cursor = port.simulator().memory().at(address);
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = cursor.read();
        return bytes;
    }
    void chooseEntry(int row) {
        list()->setCurrentRow(row);
        emit list()->itemClicked(list()->item(row));
    }
    // Next, then let a read or copy it starts run to its end.
    void clickNext() {
        next()->click();
        scheduler.runUntil([&] { return !wizard.transferWindow()->isVisible(); }, kLimit);
    }
};

} // namespace testing_gui
