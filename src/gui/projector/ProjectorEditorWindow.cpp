// Building the projector editor window and wiring its controls to the editing rules.
#include "gui/projector/ProjectorEditorWindow.h"

#include "core/app/ProjectorTexts.h"
#include "core/link/DeviceTypes.h"
#include "core/projector/PatchFolder.h"
#include "core/projector/ProfileEditing.h"
#include "gui/app/AboutDialog.h"
#include "gui/widgets/EditingTable.h"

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
// Pads to two places for the object names of numbered controls: 7 gives "07" and 12 gives "12".
QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The range is that of one byte, so the cast to std::uint8_t in buildSpecialGroup() loses nothing.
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

// The controls are built from traits_ and limits_, so these are initialised before the body runs.
// setCaptions() writes to labels and menu items that buildWindow() has made, and showProfile()
// fills tabs and lists that are still empty until then.
ProjectorEditorWindow::ProjectorEditorWindow(ProfileModel model, QWidget* parent)
    : QDialog(parent), session_(model), traits_(editorTraitsOf(model)), limits_(limitsOf(model)) {
    setObjectName(QStringLiteral("frmProjector%1").arg(QString::fromLatin1(limits_.id.data(), int(limits_.id.size()))));
    setModal(true);
    buildWindow();
    setCaptions();

    // The error code keeps a missing working folder from throwing. When the setting cannot be
    // read, the default folder is taken without a message.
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

// Each showing of the window starts at the name box, whatever had the focus before.
void ProjectorEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    nameEdit_->setFocus();
}

// buildMenus() runs before the menu bar is filled, as it creates the menu and the actions added
// there. The groups only connect their handlers while they are built; those read controls of other
// groups, so none may run before all groups exist.
void ProjectorEditorWindow::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    layout->setMenuBar(menuBar);
    buildMenus();
    menuBar->addMenu(fileMenu_);
    menuBar->addAction(aboutItem_);
    menuBar->addAction(exitItem_);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildProjectorGroup());
    left->addWidget(buildSpecialGroup());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(buildChannelGroup());
    // The preset group alone has a stretch factor, so it takes the spare width when the window
    // grows.
    columns->addWidget(buildPresetGroup(), 1);
    layout->addLayout(columns, 1);
    layout->addWidget(buildSliderGroup());
}

void ProjectorEditorWindow::buildMenus() {
    fileMenu_ = new QMenu(this);
    fileMenu_->setObjectName(QStringLiteral("mFajl"));
    // Makes an action owned by the window and connects it. A null menu leaves the action loose,
    // for About and Exit, which stand directly on the menu bar.
    auto item = [this](QMenu* menu, const char* name, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        if (menu) menu->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    newItem_ = item(fileMenu_, "mFajlUj", [this] { newProfile(); });
    exportItem_ = item(fileMenu_, "mFajlExportFajlba", [this] { exportProfile(); });
    importItem_ = item(fileMenu_, "mFajlImpotFajlba", [this] { importProfile(); });
    importFixtureItem_ = item(fileMenu_, "mFajlImportQxf", [this] { importFixture(); });
    // Made only for models with a listing; setCaptions() tests the pointer before using it.
    if (traits_.hasListing) listingItem_ = item(fileMenu_, "XTbe1", [this] { exportListing(); });
    aboutItem_ = item(nullptr, "mNevjegy", [this] { AboutDialog(this).exec(); });
    exitItem_ = item(nullptr, "mKilepes", [this] { close(); });

    // This menu is not on the menu bar: openChannelMenu() sets its texts and enabling, then pops
    // it up over the tabs or the grid.
    channelMenu_ = new QMenu(this);
    channelMenu_->setObjectName(QStringLiteral("pmCsatMasol"));
    // The channel is read when the item is chosen, not when the menu is built, so it is the one
    // whose tab is open at that moment.
    copyItem_ = item(channelMenu_, "mMasol", [this] {
        session_.copyChannel(currentChannel());
    });
    // For models with pasteMoves, Paste itself moves the channel; the separate Move item below
    // depends on another trait.
    pasteItem_ = item(channelMenu_, "mBeilleszt",
                      [this] { paste(traits_.pasteMoves ? PasteKind::Move : PasteKind::Copy); });
    if (traits_.hasMoveItem) moveItem_ = item(channelMenu_, "mAthelyez", [this] { paste(PasteKind::Move); });
}

QWidget* ProjectorEditorWindow::buildProjectorGroup() {
    projectorGroup_ = group(this, "lEgyseg");
    auto* grid = new QGridLayout(projectorGroup_);
    nameLabel_ = label(projectorGroup_, "lEgysegNev");
    nameEdit_ = new QLineEdit(projectorGroup_);
    nameEdit_->setObjectName(QStringLiteral("eEgysegNev"));
    nameEdit_->setMaxLength(int(limits_.nameLength));
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(nameEdit_, 0, 1);
    // textEdited reports typing only, not setText(), so showProfile() can fill the box without
    // this handler writing back. The manufacturer box and the channel names rely on the same.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.profile().name = text.toStdString();
    });
    // Counts the rows, as the optional ones shift those below: the channel count stands in row 2
    // with a manufacturer box and in row 1 without.
    int row = 1;
    if (limits_.manufacturerLength > 0) {
        const bool genius = limits_.layout == ProfileLayout::Genius;
        manufacturerLabel_ = label(projectorGroup_, genius ? "lGyartoNev" : "lEgysegGyarto");
        manufacturerEdit_ = new QLineEdit(projectorGroup_);
        manufacturerEdit_->setObjectName(QStringLiteral("eGyartoNev"));
        manufacturerEdit_->setMaxLength(int(limits_.manufacturerLength));
        grid->addWidget(manufacturerLabel_, row, 0);
        grid->addWidget(manufacturerEdit_, row++, 1);
        connect(manufacturerEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
            session_.profile().manufacturer = text.toStdString();
        });
    }
    channelCountLabel_ = label(projectorGroup_, "lCsatSzam");
    channelCount_ = new QSpinBox(projectorGroup_);
    channelCount_->setObjectName(QStringLiteral("seCsatSzam"));
    // The lower bound of 1 matters beyond this box: showChannelLists() clamps the open tab to 0 up
    // to the count less one, which needs at least one channel.
    channelCount_->setRange(1, limits_.maxChannels);
    grid->addWidget(channelCountLabel_, row, 0);
    grid->addWidget(channelCount_, row++, 1);
    // Waits for the end of the editing. With valueChanged, typing 12 would first set the count to
    // 1 and drop the other channels' tabs on the way.
    connect(channelCount_, &QSpinBox::editingFinished, this, [this] {
        // The signal also comes when the box merely loses the focus; without a change there is
        // nothing to resize or redraw.
        if (channelCount_->value() == session_.profile().channelCount) return;
        setChannelCount(session_.profile(), channelCount_->value());
        showProfile();
    });
    if (limits_.hasComment) {
        commentLabel_ = label(projectorGroup_, "lMegjegyzes");
        comment_ = new QPlainTextEdit(projectorGroup_);
        comment_->setObjectName(QStringLiteral("mMegjegyzes"));
        comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        comment_->setMaximumHeight(90);
        grid->addWidget(commentLabel_, row++, 0, 1, 2);
        grid->addWidget(comment_, row++, 0, 1, 2);
        // textChanged also reports setPlainText(), so showing_ has to tell the program's changes
        // from the user's. This handler both enforces the length and stores the text.
        connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
            if (showing_) return;
            // The memo holds at most the model's characters, line breaks not counted.
            QString text = comment_->toPlainText();
            const int limit = int(limits_.commentLength);
            // Example with a limit of 5 and "abc", a line break, "defg": 8 characters less 1 break
            // make 7, which is too long. The loop counts a, b, c, d and e, passes the break freely
            // and stops at f with cut at 6, so "abc" and "de" remain.
            if (text.size() - text.count(QLatin1Char('\n')) > limit) {
                int kept = 0, cut = 0;
                while (cut < text.size() && (text[cut] == QLatin1Char('\n') || kept < limit))
                    kept += text[cut++] == QLatin1Char('\n') ? 0 : 1;
                text.truncate(cut);
                // Putting the shortened text back raises textChanged again; the guard makes that
                // inner call return at once. Clearing the flag afterwards is right, as the handler
                // runs on only when it was clear.
                showing_ = true;
                comment_->setPlainText(text);
                comment_->moveCursor(QTextCursor::End);
                showing_ = false;
            }
            // The profile keeps one entry per line. An empty text must give no entry, while
            // split() would give one empty line.
            auto& comment = session_.profile().comment;
            comment.clear();
            if (!text.isEmpty())
                for (const QString& line : text.split(QLatin1Char('\n'))) comment.push_back(line.toStdString());
        });
    }
    return projectorGroup_;
}

QWidget* ProjectorEditorWindow::buildChannelGroup() {
    channelGroup_ = group(this, "lCsatornak");
    auto* grid = new QGridLayout(channelGroup_);
    grid->setVerticalSpacing(2);
    const int channels = limits_.maxChannels;
    // More than 16 rows would not fit a 768-pixel screen beside the sliders.
    const int columns = channels > 16 ? 2 : 1;
    // Rounds up so that no channel is left without a row: 32 channels in 2 columns give 33 / 2 =
    // 16 rows, and 16 channels in 1 column give 16.
    const int rowsPerColumn = (channels + columns - 1) / columns;
    channelNamesLabel_ = label(channelGroup_, "lCsatornaNevek");
    channelRolesLabel_ = label(channelGroup_, traits_.presetGrid ? "lSpecial" : "lCsatornaSpecialis");
    grid->addWidget(channelNamesLabel_, 0, 1);
    grid->addWidget(channelRolesLabel_, 0, 2);
    if (columns == 2) {
        channelNamesLabel2_ = label(channelGroup_, "lCsatornaNevek2");
        channelRolesLabel2_ = label(channelGroup_, "lSpecial2");
        grid->addWidget(channelNamesLabel2_, 0, 4);
        grid->addWidget(channelRolesLabel2_, 0, 5);
    }
    for (int ch = 1; ch <= channels; ++ch) {
        // A channel takes three grid columns: number, name and role. With 16 rows per column,
        // channel 17 gets row 16 % 16 + 1 = 1 and column 16 / 16 * 3 = 3, beside channel 1. Row 0
        // holds the headings.
        const int row = (ch - 1) % rowsPerColumn + 1;
        const int column = (ch - 1) / rowsPerColumn * 3;
        auto* edit = new QLineEdit(channelGroup_);
        edit->setObjectName(QStringLiteral("eCsatNev") + twoDigits(ch));
        edit->setMaxLength(int(limits_.channelNameLength));
        edit->setFixedWidth(105);
        // Lets eventFilter() see the focus enter the box and open the channel's tab.
        edit->installEventFilter(this);
        auto* roles = new QComboBox(channelGroup_);
        roles->setObjectName(QStringLiteral("cbSpecial") + twoDigits(ch));
        // The items follow the order of offeredRoles, because roleChosen() and showChannelRows()
        // use the list index as an index into it.
        for (SpecialRole role : traits_.offeredRoles)
            roles->addItem(QString::fromLatin1(roleName(role, limits_.model).data()));
        grid->addWidget(label(channelGroup_, "lCsatSorszam", QString::number(ch) + QLatin1Char('.')), row, column);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(roles, row, column + 2);
        // Both vectors grow in channel order, so channel ch is found at ch - 1 everywhere.
        channelNameEdits_.push_back(edit);
        roleLists_.push_back(roles);
        // The name is stored at each key, but the tabs and slider lists take it over only when the
        // box is left, through channelNameLeft().
        connect(edit, &QLineEdit::textEdited, this, [this, ch](const QString& text) {
            setChannelName(session_.profile(), ch, text.toStdString());
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, ch] { channelNameLeft(ch); });
        connect(roles, &QComboBox::activated, this, [this, ch](int index) { roleChosen(ch, index); });
    }
    // The rows stay together under their headings when the group is taller than they are.
    grid->setRowStretch(rowsPerColumn + 1, 1);
    return channelGroup_;
}

QWidget* ProjectorEditorWindow::buildSpecialGroup() {
    functionGroup_ = group(this, "lSpecialis");
    auto* grid = new QGridLayout(functionGroup_);
    auto* p = functionGroup_;
    blackoutChannelLabel_ = label(p, "lBoCsatNev", QStringLiteral("-"));
    blackoutOpenLabel_ = label(p, "lBoNyitva");
    blackoutClosedLabel_ = label(p, "lBoZarva");
    blackoutOpen_ = valueBox(p, "seBoNyitva");
    blackoutClosed_ = valueBox(p, "seBoZarva");
    grid->addWidget(label(p, "lBlackout", QStringLiteral("Blackout:")), 0, 0);
    grid->addWidget(blackoutChannelLabel_, 0, 1);
    grid->addWidget(blackoutOpenLabel_, 0, 2);
    grid->addWidget(blackoutOpen_, 0, 3);
    grid->addWidget(blackoutClosedLabel_, 0, 4);
    grid->addWidget(blackoutClosed_, 0, 5);
    if (limits_.hasBlackoutOnAllChannels) {
        blackoutAll_ = new QCheckBox(p);
        blackoutAll_->setObjectName(QStringLiteral("cbBoOsszes"));
        grid->addWidget(blackoutAll_, 1, 1, 1, 5);
        // clicked comes from the user only, so setChecked() in showFunctions() does not set the
        // profile. The whole profile is shown again afterwards, as the blackout setting reaches
        // beyond this group.
        connect(blackoutAll_, &QCheckBox::clicked, this, [this](bool on) {
            setBlackoutOnAllChannels(session_.profile(), on);
            showProfile();
        });
    }
    // Ties a value box to one byte of the profile. valueChanged also reports setValue(), and
    // showFunctions() sets 0 where a function has no channel; without the test of showing_ that 0
    // would replace the stored value.
    auto store = [this](QSpinBox* box, std::uint8_t ProjectorProfile::*field) {
        connect(box, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (!showing_) session_.profile().*field = static_cast<std::uint8_t>(value);
        });
    };
    store(blackoutOpen_, &ProjectorProfile::blackoutOpen);
    store(blackoutClosed_, &ProjectorProfile::blackoutClosed);

    // Lamp, reset and strobe: a channel list and its values.
    auto functionRow = [&](int row, const char* caption, const char* listName, ChannelFunction function,
                           std::vector<std::pair<QLabel*, QSpinBox*>> values) {
        auto* list = new QComboBox(p);
        list->setObjectName(QString::fromLatin1(listName));
        // Wide enough for "12 - " and a whole channel name, whatever room the window has.
        list->setMinimumContentsLength(int(limits_.channelNameLength) + 5);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(label(p, "lFunction", QString::fromLatin1(caption)), row, 0);
        grid->addWidget(list, row, 1);
        int column = 2;
        // Labels and boxes go to columns 2 to 5 in turn, in line with the two values of the
        // blackout row above.
        for (auto [l, box] : values) {
            grid->addWidget(l, row, column++);
            grid->addWidget(box, row, column++);
        }
        // The box that gets the focus once a channel is chosen, so that its value can be typed at
        // once.
        QSpinBox* first = values.front().second;
        connect(list, &QComboBox::activated, this, [this, function, first](int index) {
            setFunctionChannel(session_.profile(), function, index);
            // Must come before the focus is moved: it enables the value boxes, and a disabled box
            // cannot take the focus.
            showFunctions();
            if (index != 0) first->setFocus();
        });
        return list;
    };
    // The labels and boxes are made before functionRow() is called, as it places them and connects
    // its list to the first box.
    lampOnLabel_ = label(p, "lBeLampOn");
    lampOffLabel_ = label(p, "lKiLampOn");
    lampOn_ = valueBox(p, "seLampBe");
    lampOff_ = valueBox(p, "seLampKi");
    lampChannel_ = functionRow(2, "Lamp On", "cbLampOn", ChannelFunction::Lamp, {{lampOnLabel_, lampOn_}, {lampOffLabel_, lampOff_}});
    store(lampOn_, &ProjectorProfile::lampOn);
    store(lampOff_, &ProjectorProfile::lampOff);
    resetActiveLabel_ = label(p, "lAktivReset");
    resetActive_ = valueBox(p, "seResetAktiv");
    resetChannel_ = functionRow(3, "Reset", "cbReset", ChannelFunction::Reset, {{resetActiveLabel_, resetActive_}});
    store(resetActive_, &ProjectorProfile::resetActive);
    // The strobe controls exist only for models that have the function; showFunctions() and
    // setCaptions() test their pointers.
    if (limits_.hasStrobe) {
        strobeActiveLabel_ = label(p, "lAktivStrobo");
        strobeActive_ = valueBox(p, "seStroboAktiv");
        strobeChannel_ = functionRow(4, "Strobo", "cbStrobo", ChannelFunction::Strobe, {{strobeActiveLabel_, strobeActive_}});
        store(strobeActive_, &ProjectorProfile::strobeActive);
    }
    return functionGroup_;
}

QWidget* ProjectorEditorWindow::buildPresetGroup() {
    presetGroup_ = group(this, "lTipusok");
    auto* box = new QVBoxLayout(presetGroup_);
    channelTabs_ = new QTabBar(presetGroup_);
    channelTabs_->setObjectName(QStringLiteral("TabControl1"));
    channelTabs_->setUsesScrollButtons(true);
    channelTabs_->setExpanding(false);
    channelTabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(channelTabs_);
    // Runs for a click on a tab, and also when eventFilter() opens the tab of a name box. While
    // showChannelLists() rebuilds the tabs it does nothing, since the show methods redraw the rest
    // themselves.
    connect(channelTabs_, &QTabBar::currentChanged, this, [this] {
        if (showing_) return;
        showPresetPage();
        showChannelRows();  // the bold name box follows the tab
        // Column 2 is the end of the range, the first column that can be edited.
        presetGrid_->setCurrentCell(0, 2);
    });
    connect(channelTabs_, &QTabBar::customContextMenuRequested, this, &ProjectorEditorWindow::openChannelMenu);
    if (limits_.hasPercentDisplay) {
        percentBox_ = new QCheckBox(presetGroup_);
        percentBox_->setObjectName(QStringLiteral("cbSzazalek"));
        box->addWidget(percentBox_);
        // The flag belongs to the open channel, not to the whole profile, so showPresetPage() sets
        // the box again at each change of tab.
        connect(percentBox_, &QCheckBox::clicked, this, [this](bool on) {
            session_.profile().percentDisplay[currentChannel() - 1] = on;
            showPresetPage();
        });
    }
    // The columns are row number, start, end and name. The grid begins without rows, as
    // showPresetPage() sets their number for each channel.
    presetGrid_ = new EditingTable(0, 4, presetGroup_);
    presetGrid_->setObjectName(QStringLiteral("sgTipusok"));
    presetGrid_->verticalHeader()->hide();
    presetGrid_->horizontalHeader()->setStretchLastSection(true);
    presetGrid_->setColumnWidth(0, 40);
    presetGrid_->setColumnWidth(1, 50);
    presetGrid_->setColumnWidth(2, 50);
    presetGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    presetGrid_->setMinimumWidth(260);
    box->addWidget(presetGrid_, 1);
    // Also raised while showPresetPage() fills the cells; presetCellChanged() ignores those calls
    // by testing showing_.
    connect(presetGrid_, &QTableWidget::cellChanged, this, &ProjectorEditorWindow::presetCellChanged);
    connect(presetGrid_, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openChannelMenu(channelTabs_->mapFromGlobal(presetGrid_->mapToGlobal(at))); });
    return presetGroup_;
}

QWidget* ProjectorEditorWindow::buildSliderGroup() {
    sliderGroup_ = group(this, "lCsatRendPotihoz");
    auto* grid = new QGridLayout(sliderGroup_);
    const int sliders = int(limits_.sliderCount);
    // Rows of at most 11 lists keep the window within 1366 pixels; 16 and 18 sliders
    // take two rows, 32 three.
    const int rows = sliders > 18 ? 3 : 2;
    // Rounds up: 32 sliders in 3 rows give 34 / 3 = 11 per row, so the last row has 10; 18 in 2
    // rows give 19 / 2 = 9.
    const int perRow = (sliders + rows - 1) / rows;
    for (int s = 0; s < sliders; ++s) {
        auto* list = new QComboBox(sliderGroup_);
        list->setObjectName(QStringLiteral("cbPoti") + twoDigits(s + 1));
        list->setMinimumContentsLength(6);
        auto* cell = new QVBoxLayout;
        cell->addWidget(label(sliderGroup_, "lPoti", QString::number(s + 1)), 0, Qt::AlignHCenter);
        cell->addWidget(list);
        // With 11 per row, slider 12 has s = 11 and goes to row 1, column 0.
        grid->addLayout(cell, s / perRow, s % perRow);
        sliderLists_.push_back(list);
        // The list index is the channel number, with 0 for none. The channel rows are drawn again
        // because their text colour shows which channels have a slider.
        connect(list, &QComboBox::activated, this, [this, s](int index) {
            setSliderChannel(session_.profile(), std::size_t(s), index);
            showChannelRows();
        });
    }
    if (traits_.hasSliderReset) {
        sliderReset_ = new QPushButton(QStringLiteral("Reset"), sliderGroup_);
        sliderReset_->setObjectName(QStringLiteral("btnPotiReset"));
        // Column perRow is the first one to the right of the lists.
        grid->addWidget(sliderReset_, 0, perRow, Qt::AlignBottom);
        connect(sliderReset_, &QPushButton::clicked, this, [this] {
            resetSliders(session_.profile());
            showSliders();
            showChannelRows();
        });
    }
    return sliderGroup_;
}

// Writes the texts that depend on the language. Controls that some models lack are tested first.
// Copy, Paste and Move get none here, as openChannelMenu() writes theirs each time the menu opens.
void ProjectorEditorWindow::setCaptions() {
    setWindowTitle(QStringLiteral("Projector - ") + QString::fromStdString(OperationTypeName(traits_.captionDeviceType)));
    const QString more = QStringLiteral("...");
    projectorGroup_->setTitle(ptx(ptxProjector));
    channelGroup_->setTitle(ptx(ptxChannels));
    presetGroup_->setTitle(ptx(ptxPresets));
    sliderGroup_->setTitle(ptx(ptxChannelsOrderForSliders));
    nameLabel_->setText(colon(ptxName));
    channelNamesLabel_->setText(colon(ptxName));
    channelCountLabel_->setText(colon(ptxChNr));
    if (manufacturerLabel_) manufacturerLabel_->setText(colon(ptxManufacturer));
    if (commentLabel_) commentLabel_->setText(colon(ptxComment));
    // The 32-channel editor keeps these two in Hungarian in every language.
    functionGroup_->setTitle(traits_.presetGrid ? QStringLiteral("Speciális") : ptx(ptxSpecial));
    channelRolesLabel_->setText(traits_.presetGrid ? QStringLiteral("Speciális:") : colon(ptxSpecial));
    // The second pair of headings exists only with two columns and copies the first, so it has to
    // come after both texts are set.
    if (channelNamesLabel2_) {
        channelNamesLabel2_->setText(channelNamesLabel_->text());
        channelRolesLabel2_->setText(channelRolesLabel_->text());
    }
    blackoutOpenLabel_->setText(colon(ptxOpen));
    blackoutClosedLabel_->setText(colon(ptxClose));
    lampOnLabel_->setText(colon(ptxOn));
    lampOffLabel_->setText(colon(ptxOff));
    resetActiveLabel_->setText(colon(ptxActive));
    if (strobeActiveLabel_) strobeActiveLabel_->setText(colon(ptxActive));
    if (percentBox_) percentBox_->setText(ptx(ptxValueInPercent));
    if (blackoutAll_) blackoutAll_->setText(ptx(ptxForAllChannels));
    presetGrid_->setHorizontalHeaderLabels({QString(), ptx(ptxFrom), ptx(ptxTo), ptx(ptxName)});
    fileMenu_->setTitle(ptx(ptxFile));
    newItem_->setText(ptx(ptxNew));
    exportItem_->setText(ptx(ptxExportToFile) + more);
    importItem_->setText(ptx(ptxImportFromFile) + more);
    importFixtureItem_->setText(ptx(ptxImportFixture) + more);
    if (listingItem_) listingItem_->setText(QStringLiteral("TXT-be"));
    aboutItem_->setText(ptx(ptxAbout));
    exitItem_->setText(ptx(ptxExit));
}

// Channels count from 1 and tabs from 0: the tab at index 4 is channel 5. A tab bar without tabs
// answers -1, which becomes channel 1, so ch - 1 stays a valid index.
int ProjectorEditorWindow::currentChannel() const { return std::max(channelTabs_->currentIndex(), 0) + 1; }

bool ProjectorEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a FocusIn event is cast; the reason of another type is never looked at.
    const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason() : Qt::NoFocusReason;
    // The focus coming back after a menu or a dialog is no entering of the box: the
    // pop-up menu's Paste must go to the tab it was opened on.
    if (event->type() == QEvent::FocusIn && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        // Entering a channel's name box shows that channel's presets.
        for (std::size_t i = 0; i < channelNameEdits_.size(); ++i)
            if (watched == channelNameEdits_[i] && int(i) < channelTabs_->count()) channelTabs_->setCurrentIndex(int(i));
    }
    // The event is passed on in each case, as the box still needs it to take the focus.
    return QDialog::eventFilter(watched, event);
}

// Also reached from takePendingEdits(), which raises editingFinished for a name box that still has
// the focus when a menu item is chosen.
void ProjectorEditorWindow::channelNameLeft(int) {
    showChannelLists();
    showSliders();
}

// An index outside the offered roles is dropped before it is used. The whole profile is shown
// again, because a role can also change the function values and the other channels' lists.
void ProjectorEditorWindow::roleChosen(int channel, int index) {
    if (index < 0 || std::size_t(index) >= traits_.offeredRoles.size()) return;
    const SpecialRole role = traits_.offeredRoles[std::size_t(index)];
    setChannelRole(session_.profile(), channel, role);
    showProfile();
    if (role != SpecialRole::Blackout) return;
    // The 32-channel editor goes to the closed value, the others to the open value.
    QSpinBox* next = traits_.presetGrid ? blackoutClosed_ : blackoutOpen_;
    // Tested after showProfile(), which has just set the enabling from the profile; a box left
    // disabled would not take the focus.
    if (next->isEnabled()) next->setFocus();
}

// Stores a cell the user has changed: column 2 is the end of the range, column 3 the name.
// setPresetRange() also tells whether the list ends with this row, which decides where the focus
// goes in presetCellTaken().
void ProjectorEditorWindow::presetCellChanged(int row, int column) {
    if (showing_) return;
    QTableWidgetItem* item = presetGrid_->item(row, column);
    if (!item) return;
    const int channel = currentChannel();
    const std::string text = item->text().toStdString();
    bool ends = false;
    if (column == 2) {
        ends = setPresetRange(session_.profile(), channel, std::size_t(row), text);
    } else if (column == 3) {
        setPresetName(session_.profile(), channel, std::size_t(row), text);
    } else {
        return;
    }
    // A cell editor hands its text over before it closes: the page is shown again, and
    // the focus moved, only once the grid has closed it (and opened the next cell's
    // editor for Tab), so that no editor is left to a cell that is no longer current.
    if (presetGrid_->indexWidget(presetGrid_->model()->index(row, column))) {
        // Queued, so it runs from the event loop after the grid has finished with the editor. The
        // flag is captured by value because this call has returned by then.
        QMetaObject::invokeMethod(this, [this, ends] { presetCellTaken(ends); }, Qt::QueuedConnection);
    } else {
        presetCellTaken(ends);
    }
}

// Second half of presetCellChanged(). The open editor is closed before the page is drawn, as a new
// range can change the number of rows. Unless the list ended, the current cell stays where the
// grid put it.
void ProjectorEditorWindow::presetCellTaken(bool listEnded) {
    // An editor that Tab opened on the next cell has nothing typed yet; it closes here.
    presetGrid_->commitOpenEditor();
    showPresetPage();
    if (!listEnded) return;
    // The list ended: the focus goes to the first name, selected and in view, so that
    // what is typed next is seen to replace it.
    presetGrid_->setCurrentCell(0, 3);
    presetGrid_->scrollToItem(presetGrid_->item(0, 3));
    presetGrid_->setFocus();
}

// The position is in the tab bar's coordinates, also when the menu is asked for on the grid. Texts
// and enabling are set at each opening, since the open tab, the names and the copied channel may
// have changed.
void ProjectorEditorWindow::openChannelMenu(const QPoint& position) {
    const ProjectorProfile& p = session_.profile();
    const int channel = currentChannel();
    const int copied = session_.clipboardChannel();
    // Channel 0 means that nothing has been copied, and the text stands alone. Otherwise number
    // and name follow: channel 3 named "Pan" adds ": 3-Pan". The name comes from the profile as it
    // is now, not from the time of copying.
    auto withChannel = [&](ProjectorText text, int ch) {
        if (ch == 0) return ptx(text);
        return ptx(text) + QStringLiteral(": ") + QString::number(ch) + QLatin1Char('-') +
               QString::fromStdString(p.channelNames[std::size_t(ch - 1)]);
    };
    copyItem_->setText(withChannel(ptxCopy, channel));
    copyItem_->setEnabled(copyEnabled(p));
    pasteItem_->setText(withChannel(ptxPaste, copied));
    pasteItem_->setEnabled(session_.pasteEnabled());
    if (moveItem_) {
        moveItem_->setText(withChannel(ptxMove, copied));
        moveItem_->setEnabled(session_.pasteEnabled());
    }
    // popup() returns at once; the chosen item runs its handler later and reads the open channel
    // then.
    channelMenu_->popup(channelTabs_->mapToGlobal(position));
}

// The target is the channel whose tab is open. The whole profile is shown again, as a move can
// change a second channel too.
void ProjectorEditorWindow::paste(PasteKind kind) {
    session_.pasteOnto(currentChannel(), kind);
    showProfile();
}

} // namespace ctl
