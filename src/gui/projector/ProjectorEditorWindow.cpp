// Building the projector editor window and wiring its controls to the editing rules.
#include "gui/projector/ProjectorEditorWindow.h"

#include "core/app/ProjectorTexts.h"
#include "core/link/DeviceTypes.h"
#include "core/projector/PatchFolder.h"
#include "core/projector/ProfileEditing.h"
#include "gui/app/AboutDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace ctl {
namespace {

QString ptx(ProjectorText id) { return QString::fromStdString(Tx(id)); }
QString colon(ProjectorText id) { return ptx(id) + QLatin1Char(':'); }
QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QSpinBox* valueBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 255);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox* group(QWidget* parent, const char* name) {
    auto* g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

} // namespace

ProjectorEditorWindow::ProjectorEditorWindow(ProfileModel model, QWidget* parent)
    : QDialog(parent), session_(model), traits_(editorTraitsOf(model)), limits_(limitsOf(model)) {
    setObjectName(QStringLiteral("frmProjector%1").arg(QString::fromLatin1(limits_.id.data(), int(limits_.id.size()))));
    setModal(true);
    buildWindow();
    setCaptions();

    std::error_code ec;
    const Settings settings(std::filesystem::current_path(ec));
    auto folder = readPatchFolder(settings);
    patchFolder_ = QString::fromStdString(folder ? *folder : std::string(kDefaultPatchFolder));

    session_.newProfile();
    showProfile();
}

ProjectorEditorWindow::~ProjectorEditorWindow() {
    // The controls outlive the session while QWidget deletes them, and a name box that
    // loses the focus then still reports its editing finished: stop listening first.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void ProjectorEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    eEgysegNev->setFocus();
}

void ProjectorEditorWindow::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    layout->setMenuBar(menuBar);
    buildMenus();
    menuBar->addMenu(mFajl);
    menuBar->addAction(mNevjegy);
    menuBar->addAction(mKilepes);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildProjectorGroup());
    left->addWidget(buildSpecialGroup());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(buildChannelGroup());
    columns->addWidget(buildPresetGroup(), 1);
    layout->addLayout(columns, 1);
    layout->addWidget(buildSliderGroup());
}

void ProjectorEditorWindow::buildMenus() {
    mFajl = new QMenu(this);
    mFajl->setObjectName(QStringLiteral("mFajl"));
    auto item = [this](QMenu* menu, const char* name, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        if (menu) menu->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mFajlUj = item(mFajl, "mFajlUj", [this] { newProfile(); });
    mFajlExportFajlba = item(mFajl, "mFajlExportFajlba", [this] { exportProfile(); });
    mFajlImpotFajlba = item(mFajl, "mFajlImpotFajlba", [this] { importProfile(); });
    mFajlImportQxf = item(mFajl, "mFajlImportQxf", [this] { importFixture(); });
    if (traits_.hasListing) XTbe1 = item(mFajl, "XTbe1", [this] { exportListing(); });
    mNevjegy = item(nullptr, "mNevjegy", [this] { AboutDialog(this).exec(); });
    mKilepes = item(nullptr, "mKilepes", [this] { close(); });

    pmCsatMasol = new QMenu(this);
    pmCsatMasol->setObjectName(QStringLiteral("pmCsatMasol"));
    mMasol = item(pmCsatMasol, "mMasol", [this] {
        session_.copyChannel(currentChannel());
    });
    mBeilleszt = item(pmCsatMasol, "mBeilleszt",
                      [this] { paste(traits_.pasteMoves ? PasteKind::Move : PasteKind::Copy); });
    if (traits_.hasMoveItem) mAthelyez = item(pmCsatMasol, "mAthelyez", [this] { paste(PasteKind::Move); });
}

QWidget* ProjectorEditorWindow::buildProjectorGroup() {
    lEgyseg = group(this, "lEgyseg");
    auto* grid = new QGridLayout(lEgyseg);
    lEgysegNev = label(lEgyseg, "lEgysegNev");
    eEgysegNev = new QLineEdit(lEgyseg);
    eEgysegNev->setObjectName(QStringLiteral("eEgysegNev"));
    eEgysegNev->setMaxLength(int(limits_.nameLength));
    grid->addWidget(lEgysegNev, 0, 0);
    grid->addWidget(eEgysegNev, 0, 1);
    connect(eEgysegNev, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.profile().name = text.toStdString();
    });
    int row = 1;
    if (limits_.manufacturerLength > 0) {
        const bool genius = limits_.layout == ProfileLayout::Genius;
        lGyartoNev = label(lEgyseg, genius ? "lGyartoNev" : "lEgysegGyarto");
        eGyartoNev = new QLineEdit(lEgyseg);
        eGyartoNev->setObjectName(QStringLiteral("eGyartoNev"));
        eGyartoNev->setMaxLength(int(limits_.manufacturerLength));
        grid->addWidget(lGyartoNev, row, 0);
        grid->addWidget(eGyartoNev, row++, 1);
        connect(eGyartoNev, &QLineEdit::textEdited, this, [this](const QString& text) {
            session_.profile().manufacturer = text.toStdString();
        });
    }
    lCsatSzam = label(lEgyseg, "lCsatSzam");
    seCsatSzam = new QSpinBox(lEgyseg);
    seCsatSzam->setObjectName(QStringLiteral("seCsatSzam"));
    seCsatSzam->setRange(1, limits_.maxChannels);
    grid->addWidget(lCsatSzam, row, 0);
    grid->addWidget(seCsatSzam, row++, 1);
    connect(seCsatSzam, &QSpinBox::editingFinished, this, [this] {
        if (seCsatSzam->value() == session_.profile().channelCount) return;
        setChannelCount(session_.profile(), seCsatSzam->value());
        showProfile();
    });
    if (limits_.hasComment) {
        lMegjegyzes = label(lEgyseg, "lMegjegyzes");
        mMegjegyzes = new QPlainTextEdit(lEgyseg);
        mMegjegyzes->setObjectName(QStringLiteral("mMegjegyzes"));
        mMegjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        mMegjegyzes->setMaximumHeight(90);
        grid->addWidget(lMegjegyzes, row++, 0, 1, 2);
        grid->addWidget(mMegjegyzes, row++, 0, 1, 2);
        connect(mMegjegyzes, &QPlainTextEdit::textChanged, this, [this] {
            if (showing_) return;
            // The memo holds at most the model's characters, line breaks not counted.
            QString text = mMegjegyzes->toPlainText();
            const int limit = int(limits_.commentLength);
            if (text.size() - text.count(QLatin1Char('\n')) > limit) {
                int kept = 0, cut = 0;
                while (cut < text.size() && (text[cut] == QLatin1Char('\n') || kept < limit))
                    kept += text[cut++] == QLatin1Char('\n') ? 0 : 1;
                text.truncate(cut);
                showing_ = true;
                mMegjegyzes->setPlainText(text);
                mMegjegyzes->moveCursor(QTextCursor::End);
                showing_ = false;
            }
            auto& comment = session_.profile().comment;
            comment.clear();
            if (!text.isEmpty())
                for (const QString& line : text.split(QLatin1Char('\n'))) comment.push_back(line.toStdString());
        });
    }
    return lEgyseg;
}

QWidget* ProjectorEditorWindow::buildChannelGroup() {
    lCsatornak = group(this, "lCsatornak");
    auto* grid = new QGridLayout(lCsatornak);
    grid->setVerticalSpacing(2);
    const int channels = limits_.maxChannels;
    const int columns = channels > 20 ? 2 : 1;
    const int rowsPerColumn = (channels + columns - 1) / columns;
    lCsatornaNevek = label(lCsatornak, "lCsatornaNevek");
    lCsatornaSpecialis = label(lCsatornak, traits_.presetGrid ? "lSpecial" : "lCsatornaSpecialis");
    for (int c = 0; c < columns; ++c) {
        grid->addWidget(c == 0 ? lCsatornaNevek : label(lCsatornak, "lCsatornaNevek2"), 0, c * 3 + 1);
        grid->addWidget(c == 0 ? lCsatornaSpecialis : label(lCsatornak, "lSpecial2"), 0, c * 3 + 2);
    }
    for (int ch = 1; ch <= channels; ++ch) {
        const int row = (ch - 1) % rowsPerColumn + 1;
        const int column = (ch - 1) / rowsPerColumn * 3;
        auto* edit = new QLineEdit(lCsatornak);
        edit->setObjectName(QStringLiteral("eCsatNev") + twoDigits(ch));
        edit->setMaxLength(int(limits_.channelNameLength));
        edit->setFixedWidth(105);
        edit->installEventFilter(this);
        auto* roles = new QComboBox(lCsatornak);
        roles->setObjectName(QStringLiteral("cbSpecial") + twoDigits(ch));
        for (SpecialRole role : traits_.offeredRoles)
            roles->addItem(QString::fromLatin1(roleName(role, limits_.model).data()));
        grid->addWidget(label(lCsatornak, "lCsatSorszam", QString::number(ch) + QLatin1Char('.')), row, column);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(roles, row, column + 2);
        eCsatNev.push_back(edit);
        cbSpecial.push_back(roles);
        connect(edit, &QLineEdit::textEdited, this, [this, ch](const QString& text) {
            setChannelName(session_.profile(), ch, text.toStdString());
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, ch] { channelNameLeft(ch); });
        connect(roles, &QComboBox::activated, this, [this, ch](int index) { roleChosen(ch, index); });
    }
    return lCsatornak;
}

QWidget* ProjectorEditorWindow::buildSpecialGroup() {
    lSpecialis = group(this, "lSpecialis");
    auto* grid = new QGridLayout(lSpecialis);
    auto* p = lSpecialis;
    lBoCsatNev = label(p, "lBoCsatNev", QStringLiteral("-"));
    lBoNyitva = label(p, "lBoNyitva");
    lBoZarva = label(p, "lBoZarva");
    seBoNyitva = valueBox(p, "seBoNyitva");
    seBoZarva = valueBox(p, "seBoZarva");
    grid->addWidget(label(p, "lBlackout", QStringLiteral("Blackout:")), 0, 0);
    grid->addWidget(lBoCsatNev, 0, 1);
    grid->addWidget(lBoNyitva, 0, 2);
    grid->addWidget(seBoNyitva, 0, 3);
    grid->addWidget(lBoZarva, 0, 4);
    grid->addWidget(seBoZarva, 0, 5);
    if (limits_.hasBlackoutOnAllChannels) {
        cbBoOsszes = new QCheckBox(p);
        cbBoOsszes->setObjectName(QStringLiteral("cbBoOsszes"));
        grid->addWidget(cbBoOsszes, 1, 1, 1, 5);
        connect(cbBoOsszes, &QCheckBox::clicked, this, [this](bool on) {
            setBlackoutOnAllChannels(session_.profile(), on);
            showProfile();
        });
    }
    auto store = [this](QSpinBox* box, std::uint8_t ProjectorProfile::*field) {
        connect(box, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (!showing_) session_.profile().*field = static_cast<std::uint8_t>(value);
        });
    };
    store(seBoNyitva, &ProjectorProfile::blackoutOpen);
    store(seBoZarva, &ProjectorProfile::blackoutClosed);

    // Lamp, reset and strobe: a channel list and its values.
    auto functionRow = [&](int row, const char* caption, const char* listName, ChannelFunction function,
                           std::vector<std::pair<QLabel*, QSpinBox*>> values) {
        auto* list = new QComboBox(p);
        list->setObjectName(QString::fromLatin1(listName));
        grid->addWidget(label(p, "lFunction", QString::fromLatin1(caption)), row, 0);
        grid->addWidget(list, row, 1);
        int column = 2;
        for (auto [l, box] : values) {
            grid->addWidget(l, row, column++);
            grid->addWidget(box, row, column++);
        }
        QSpinBox* first = values.front().second;
        connect(list, &QComboBox::activated, this, [this, function, first](int index) {
            setFunctionChannel(session_.profile(), function, index);
            showFunctions();
            if (index != 0) first->setFocus();
        });
        return list;
    };
    lBeLampOn = label(p, "lBeLampOn");
    lKiLampOn = label(p, "lKiLampOn");
    seLampBe = valueBox(p, "seLampBe");
    seLampKi = valueBox(p, "seLampKi");
    cbLampOn = functionRow(2, "Lamp On", "cbLampOn", ChannelFunction::Lamp, {{lBeLampOn, seLampBe}, {lKiLampOn, seLampKi}});
    store(seLampBe, &ProjectorProfile::lampOn);
    store(seLampKi, &ProjectorProfile::lampOff);
    lAktivReset = label(p, "lAktivReset");
    seResetAktiv = valueBox(p, "seResetAktiv");
    cbReset = functionRow(3, "Reset", "cbReset", ChannelFunction::Reset, {{lAktivReset, seResetAktiv}});
    store(seResetAktiv, &ProjectorProfile::resetActive);
    if (limits_.hasStrobe) {
        lAktivStrobo = label(p, "lAktivStrobo");
        seStroboAktiv = valueBox(p, "seStroboAktiv");
        cbStrobo = functionRow(4, "Strobo", "cbStrobo", ChannelFunction::Strobe, {{lAktivStrobo, seStroboAktiv}});
        store(seStroboAktiv, &ProjectorProfile::strobeActive);
    }
    return lSpecialis;
}

QWidget* ProjectorEditorWindow::buildPresetGroup() {
    lTipusok = group(this, "lTipusok");
    auto* box = new QVBoxLayout(lTipusok);
    TabControl1 = new QTabBar(lTipusok);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setUsesScrollButtons(true);
    TabControl1->setExpanding(false);
    TabControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(TabControl1);
    connect(TabControl1, &QTabBar::currentChanged, this, [this] {
        if (showing_) return;
        showPresetPage();
        showChannelRows();  // the bold name box follows the tab
        sgTipusok->setCurrentCell(0, 2);
    });
    connect(TabControl1, &QTabBar::customContextMenuRequested, this, &ProjectorEditorWindow::openChannelMenu);
    if (limits_.hasPercentDisplay) {
        cbSzazalek = new QCheckBox(lTipusok);
        cbSzazalek->setObjectName(QStringLiteral("cbSzazalek"));
        box->addWidget(cbSzazalek);
        connect(cbSzazalek, &QCheckBox::clicked, this, [this](bool on) {
            session_.profile().percentDisplay[currentChannel() - 1] = on;
            showPresetPage();
        });
    }
    sgTipusok = new QTableWidget(0, 4, lTipusok);
    sgTipusok->setObjectName(QStringLiteral("sgTipusok"));
    sgTipusok->verticalHeader()->hide();
    sgTipusok->horizontalHeader()->setStretchLastSection(true);
    sgTipusok->setColumnWidth(0, 40);
    sgTipusok->setColumnWidth(1, 50);
    sgTipusok->setColumnWidth(2, 50);
    sgTipusok->setContextMenuPolicy(Qt::CustomContextMenu);
    sgTipusok->setMinimumWidth(260);
    box->addWidget(sgTipusok, 1);
    connect(sgTipusok, &QTableWidget::cellChanged, this, &ProjectorEditorWindow::presetCellChanged);
    connect(sgTipusok, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openChannelMenu(TabControl1->mapFromGlobal(sgTipusok->mapToGlobal(at))); });
    return lTipusok;
}

QWidget* ProjectorEditorWindow::buildSliderGroup() {
    lCsatRendPotihoz = group(this, "lCsatRendPotihoz");
    auto* grid = new QGridLayout(lCsatRendPotihoz);
    const int sliders = int(limits_.sliderCount);
    const int perRow = sliders > 18 ? 16 : sliders > 16 ? 9 : 8;
    for (int s = 0; s < sliders; ++s) {
        auto* list = new QComboBox(lCsatRendPotihoz);
        list->setObjectName(QStringLiteral("cbPoti") + twoDigits(s + 1));
        list->setMinimumContentsLength(6);
        auto* cell = new QVBoxLayout;
        cell->addWidget(label(lCsatRendPotihoz, "lPoti", QString::number(s + 1)), 0, Qt::AlignHCenter);
        cell->addWidget(list);
        grid->addLayout(cell, s / perRow, s % perRow);
        cbPoti.push_back(list);
        connect(list, &QComboBox::activated, this, [this, s](int index) {
            setSliderChannel(session_.profile(), std::size_t(s), index);
            showChannelRows();
        });
    }
    if (traits_.hasSliderReset) {
        btnPotiReset = new QPushButton(QStringLiteral("Reset"), lCsatRendPotihoz);
        btnPotiReset->setObjectName(QStringLiteral("btnPotiReset"));
        grid->addWidget(btnPotiReset, 0, perRow, Qt::AlignBottom);
        connect(btnPotiReset, &QPushButton::clicked, this, [this] {
            resetSliders(session_.profile());
            showSliders();
            showChannelRows();
        });
    }
    return lCsatRendPotihoz;
}

void ProjectorEditorWindow::setCaptions() {
    setWindowTitle(QStringLiteral("Projector - ") + QString::fromStdString(OperationTypeName(traits_.captionDeviceType)));
    const QString more = QStringLiteral("...");
    lEgyseg->setTitle(ptx(ptxProjector));
    lCsatornak->setTitle(ptx(ptxChannels));
    lTipusok->setTitle(ptx(ptxPresets));
    lCsatRendPotihoz->setTitle(ptx(ptxChannelsOrderForSliders));
    lEgysegNev->setText(colon(ptxName));
    lCsatornaNevek->setText(colon(ptxName));
    lCsatSzam->setText(colon(ptxChNr));
    if (lGyartoNev) lGyartoNev->setText(colon(ptxManufacturer));
    if (lMegjegyzes) lMegjegyzes->setText(colon(ptxComment));
    // The 32-channel editor keeps these two in Hungarian in every language.
    lSpecialis->setTitle(traits_.presetGrid ? QStringLiteral("Speciális") : ptx(ptxSpecial));
    lCsatornaSpecialis->setText(traits_.presetGrid ? QStringLiteral("Speciális:") : colon(ptxSpecial));
    lBoNyitva->setText(colon(ptxOpen));
    lBoZarva->setText(colon(ptxClose));
    lBeLampOn->setText(colon(ptxOn));
    lKiLampOn->setText(colon(ptxOff));
    lAktivReset->setText(colon(ptxActive));
    if (lAktivStrobo) lAktivStrobo->setText(colon(ptxActive));
    if (cbSzazalek) cbSzazalek->setText(ptx(ptxValueInPercent));
    if (cbBoOsszes) cbBoOsszes->setText(ptx(ptxForAllChannels));
    sgTipusok->setHorizontalHeaderLabels({QString(), ptx(ptxFrom), ptx(ptxTo), ptx(ptxName)});
    mFajl->setTitle(ptx(ptxFile));
    mFajlUj->setText(ptx(ptxNew));
    mFajlExportFajlba->setText(ptx(ptxExportToFile) + more);
    mFajlImpotFajlba->setText(ptx(ptxImportFromFile) + more);
    mFajlImportQxf->setText(ptx(ptxImportFixture) + more);
    if (XTbe1) XTbe1->setText(QStringLiteral("TXT-be"));
    mNevjegy->setText(ptx(ptxAbout));
    mKilepes->setText(ptx(ptxExit));
}

int ProjectorEditorWindow::currentChannel() const { return std::max(TabControl1->currentIndex(), 0) + 1; }

bool ProjectorEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason() : Qt::NoFocusReason;
    // The focus coming back after a menu or a dialog is no entering of the box: the
    // pop-up menu's Paste must go to the tab it was opened on.
    if (event->type() == QEvent::FocusIn && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        // Entering a channel's name box shows that channel's presets.
        for (std::size_t i = 0; i < eCsatNev.size(); ++i)
            if (watched == eCsatNev[i] && int(i) < TabControl1->count()) TabControl1->setCurrentIndex(int(i));
    }
    return QDialog::eventFilter(watched, event);
}

void ProjectorEditorWindow::channelNameLeft(int) {
    showChannelLists();
    showSliders();
}

void ProjectorEditorWindow::roleChosen(int channel, int index) {
    if (index < 0 || std::size_t(index) >= traits_.offeredRoles.size()) return;
    const SpecialRole role = traits_.offeredRoles[std::size_t(index)];
    setChannelRole(session_.profile(), channel, role);
    showProfile();
    if (role != SpecialRole::Blackout) return;
    // The 32-channel editor goes to the closed value, the others to the open value.
    QSpinBox* next = traits_.presetGrid ? seBoZarva : seBoNyitva;
    if (next->isEnabled()) next->setFocus();
}

void ProjectorEditorWindow::presetCellChanged(int row, int column) {
    if (showing_) return;
    QTableWidgetItem* item = sgTipusok->item(row, column);
    if (!item) return;
    const int channel = currentChannel();
    const std::string text = item->text().toStdString();
    if (column == 2) {
        const bool ends = setPresetRange(session_.profile(), channel, std::size_t(row), text);
        showPresetPage();
        if (ends) sgTipusok->setCurrentCell(0, 3);
    } else if (column == 3) {
        setPresetName(session_.profile(), channel, std::size_t(row), text);
        showPresetPage();
    }
}

void ProjectorEditorWindow::openChannelMenu(const QPoint& position) {
    const ProjectorProfile& p = session_.profile();
    const int channel = currentChannel();
    const int copied = session_.clipboardChannel();
    auto withChannel = [&](ProjectorText text, int ch) {
        if (ch == 0) return ptx(text);
        return ptx(text) + QStringLiteral(": ") + QString::number(ch) + QLatin1Char('-') +
               QString::fromStdString(p.channelNames[std::size_t(ch - 1)]);
    };
    mMasol->setText(withChannel(ptxCopy, channel));
    mMasol->setEnabled(copyEnabled(p));
    mBeilleszt->setText(withChannel(ptxPaste, copied));
    mBeilleszt->setEnabled(session_.pasteEnabled());
    if (mAthelyez) {
        mAthelyez->setText(withChannel(ptxMove, copied));
        mAthelyez->setEnabled(session_.pasteEnabled());
    }
    pmCsatMasol->popup(TabControl1->mapToGlobal(position));
}

void ProjectorEditorWindow::paste(PasteKind kind) {
    session_.pasteOnto(currentChannel(), kind);
    showProfile();
}

} // namespace ctl
