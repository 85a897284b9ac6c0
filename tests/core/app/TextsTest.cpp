/*
 * Pins the captions of two tables, the main one and the projector editor's, and the lookups that
 * read them. entryText gives a cell as it is stored, gaps included, while Tx gives what is shown,
 * with English in place of an empty cell, so checks on gaps use the first and checks on visible
 * captions the second. The expected strings are written out here a second time, so a changed
 * caption has to be changed here too, sometimes in more than one list. The two English lists are
 * indexed by id, which makes their order matter, and they also supply labels for failure messages.
 * The current language is the one piece of shared state, and the test that changes it goes through
 * a scope object.
 */
#include "core/app/ProjectorTexts.h"
#include "core/app/Texts.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace ctl {
namespace {

// The loops over languages visit just what is listed here, so a new language is not tested until
// it is added. The order only affects the order of failure messages, because strings are looked up
// by language and not by position in this array.
constexpr std::array kAllLanguages = {Language::Hungarian, Language::English, Language::German,
                                      Language::French, Language::Dutch};

// Sets the current language for one test and puts the previous one back afterwards.
class CurrentLanguageScope {
public:
    // The initialiser list runs before the body, so saved_ holds the language from before the
    // switch. Reading it after setCurrentLanguage would save the new language, and the destructor
    // would then restore nothing.
    explicit CurrentLanguageScope(Language lang) : saved_(currentLanguage()) {
        setCurrentLanguage(lang);
    }
    // Running this from the destructor puts the language back however the block is left, including
    // an early return from a fatal assertion or an exception. Nested scopes unwind in reverse
    // order, so each one restores what it found.
    ~CurrentLanguageScope() { setCurrentLanguage(saved_); }

private:
    // The language that was current when the scope was opened. It is not assigned again after
    // construction.
    Language saved_;
};

// Compares the stored cells and not the Tx results, because the English fallback would hide a
// difference: if one entry had an empty French cell and the other had the English word there, Tx
// would show the same text for both. The checks are non-fatal, so one call reports each language
// that differs, and `what` only labels the message.
void expectSameStrings(const TextEntry& actual, const TextEntry& expected, std::string_view what) {
    for (Language lang : kAllLanguages) {
        EXPECT_EQ(entryText(actual, lang), entryText(expected, lang))
            << what << ", language " << static_cast<int>(lang);
    }
}

// The shell and connection texts with all five strings, as they must appear.
struct KeyedCase {
    // Selects the table entry. Because each case carries its id, the cases may stand in a
    // different order from the table.
    MainText id;
    // Ordered Hungarian, English, German, French, Dutch, as in "Szoftver", "Software",
    // "Anwendung", "Logiciel", "Software". An empty string means the table has a gap there, not
    // that the check is skipped. If fewer than five strings are given, the rest become empty and
    // are then expected to be gaps.
    std::array<std::string_view, kLanguageCount> text;
};

// The strings are compared character by character, so spelling, punctuation and outer spaces all
// count: the German text of txtProjectorMaker ends in a space, and three of the four filled
// languages of txtRemarkUpdateNeeded start with one while the Dutch does not. Tidying a string
// here without the same change in the table makes the test fail. The long remarks stand last
// although they come earlier in the table, "While no contact exist" being entry 55.
const KeyedCase kKeyedCases[] = {
    {txtController, {"Controller", "Controller", "Controller", "Controller", "Controller"}},
    {txtSoftware, {"Szoftver", "Software", "Anwendung", "Logiciel", "Software"}},
    {txtVersion, {"Verziószám", "Version", "Version", "Version", "Versie"}},
    {txtDistributor, {"Forgalmazó", "Distributor", "Vertreiber", "Distributeur", "Verdeler"}},
    {txtWeb, {"Web", "Web", "Web", "Web", "Web"}},
    {txtEmail, {"E-mail", "E-mail", "E-mail", "E-mail", "E-mail"}},
    {txtVisitHomepage, {"Figyelje rendszeresen honlapunkat a legfrissebb verziókért.", "Visit our homepage for the newest versions.", "Besuchen Sie unsere Homepage für neueste Versionen.", "", "Bezoek onze website."}},
    {txtSetup, {"Beállítás", "Setup", "Einstellung", "", "Setup"}},
    {txtContact, {"Kapcsolat", "Contact", "Kontakt", "Contact", "Contact"}},
    {txtLanguage, {"Nyelv", "Language", "Sprache", "Langue", "Taal"}},
    {txtCommunication, {"Kommunikáció", "Communication", "Kommunikation", "Communication", "Communicatie"}},
    {txtContactEstablishing, {"Kapcsolat felvétel", "Contact establishing", "Kontakt aufnahme", "", "Verbinding maken"}},
    {txtCopyFileToDevice, {"Másolás fáljból eszközbe", "Copy from file to device", "Kopieren von File zu Apparat", "", "Copiëer van bestand naar apparaat"}},
    {txtCopyDeviceToFile, {"Másolás eszközből fáljba", "Copy from device to file", "Kopieren von Apparat zu File", "", "Copiëer van apparaat naar bestand"}},
    {txtContactInterrupt, {"Kapcsolat bontás", "Contact interrupt", "Kontakt abbruch", "", "Verbinding verbreken"}},
    {txtHelp, {"Súgó", "Help", "Hilfe", "", "Help"}},
    {txtDeviceInformation, {"Eszköz információ", "Device information", "Apparat Information", "", "Info betreffende apparaat"}},
    {txtAbout, {"Névjegy", "About", "Karte", "", "Betreft"}},
    {txtExit, {"Kilépés", "Exit", "Austritt", "", "Verlaten"}},
    {txtDeviceType, {"Eszköz típus", "Device type", "Apparat Typ", "", "Type apparaat"}},
    {txtProducingDate, {"Gyártás dátum", "Producing date", "Fabrikation Datum", "", "Fabricage datum"}},
    {txtSerialNumber, {"Sorozatszám", "Serial number", "Serie Nummer", "", "Serienummer"}},
    {txtSoftwareVersion, {"Szoftver verzió", "Software version", "Software Version", "", "Software versie"}},
    {txtProductionDate, {"Kiadás dátum", "Production date", "Produktion Datum", "", "Produktiedatum"}},
    {txtNotConnected, {"Nincs kapcsolat", "Not connected", "Kein Konnektion", "", "Niet verbonden"}},
    {txtContactOk, {"Kapcsolat rendben", "Contact ok", "Kontakt Ok", "", "Verbinding OK"}},
    {txtCancel, {"Mégsem", "Cancel", "Abbruch", "", "Onderbreken"}},
    {txtClose, {"Bezár", "Close", "Schließen", "", "Sluiten"}},
    {txtOk, {"OK", "OK", "OK", "OK", "OK"}},
    {txtYes, {"Igen", "Yes", "Ja", "", "Ja"}},
    {txtAbort, {"Megszakít", "Abort", "Beenden", "", "Verbreken"}},
    {txtHintContact, {"Kapcsolat felvétel csatlakoztatott eszközzel", "Contact establishing with device", "Kontakt aufnahme mit Apparat", "", "Verbinding tot stand brengen met apparaat"}},
    {txtHintDisconnect, {"Kapcsolat bontása csatlakoztatott eszközzel", "Contact abort with device", "Kontakt abruch mit Apparat", "", "Verbinding verbreken met apparaat"}},
    {txtContactInProcess, {"Kapcsolatfelvétel folyamatban", "Contact establishing in process", "Kontakt aufnahme im Process", "", "Bezig met verbinding te maken"}},
    {txtSwitchOn, {"Indítsa el a vezérlőt!", "Switch on the controller!", "Schalten Sie den Controller ein!", "", "Schakel de controller aan!"}},
    {txtContactError, {"Kapcsolatfelvétel sikertelen!", "Contact error!", "Kontaktaufnahme Fehler!", "", "Verbindingsfout!"}},
    {txtCheckAndRetry, {"Ellenőrizze a kapcsolatot, majd próbálja újra!", "Check the communication,and try again!", "Kontrollieren Sie den Kommunikation, und probieren Sie nochmal!", "", "Controlleer de verbinding en probeer opnieuw!"}},
    {txtSoftwareUpdate, {"Szoftverfrissítés", "Software update", "Software update", "", "Software update"}},
    {txtAllData, {"Összes adat", "All data", "Gesamte Datei", "", "Alle bestanden"}},
    {txtInfo, {"Info", "Info", "Info", "Info", "Info"}},
    {txtCompatibleDevices, {"Kompatibilis eszközök, és funkciók:", "Compatible devices and their functions:", "Kompatible Apparat und seine Funktionen:", "", "Compatibele apparaten en hun functies:"}},
    {txtContactAbort, {"Kapcsolatmegszakítás", "Contact abort", "Kontakt abbruch", "", "Verbinding verbreken"}},
    {txtContactActive, {"Kapcsolat jelenleg aktív!", "Contact currently active!", "Kontakt derzeit aktiv!", "", "Verbinding momenteel actief!"}},
    {txtAbortConnection, {"Megszakítja a kapcsolatot?", "Abort connection?", "Abbruch Kontakt?", "", "Verbreken verbinding?"}},
    {txtWarning, {"Figyelem", "Warning", "Achtung", "", "Opgepast"}},
    {txtCommSetup, {"Kommunikációs beállítások", "Communication setup", "Kommunikation Einstellungen", "", "Communicatie instellingen"}},
    {txtPort, {"Port", "Port", "Port", "", "Poort"}},
    {txtSpeed, {"Sebesség", "Speed", "Geschwindigkeit", "", "Snelheid"}},
    {txtTools, {"Eszközök", "Tools", "Zeuge", "Tools", "Tools"}},
    {txtProjectorMaker, {"Projector Installáció készítő", "Projector Install maker", "Projector Installation ", "Projector Install maker", "Projector Install Ersteller"}},
    {txtEventEditor, {"Esemény szerkesztő", "Event editor", "Begebenheit konstrukter", "", ""}},
    {txtRemarkNoContact, {"Szükséges, hogy felvegye a kapcsolatot az eszközzel, addig fájl műveletek nem végezhetők. Ehhez kattintson a 'Kapcsolat felvétel' ikonra, vagy válassza a menüből a 'Kommunikáció / Kapcsolat felvétel' menüpontot.", "While no contact exist, file operation is not possible. For this click the 'Contact establishing' icon or select the 'Connection / Contact establishing' menu", "When kein Kontakt vorhanden ist, keine File Operation möglich. Dazu klikken Sie auf 'Kontakt aufnahme' ikon, oder wählen Sie 'Kommunikation / Kontakt aufnahme' Menu", "", "Aangezien er geen verbinding bestaat, is bestandsoverdracht niet mogelijk. Klik daarom op het \"Verbinding maken\"-icoon of selecteer het \"Communicatie / Verbinding maken\" menu"}},
    {txtRemarkNotUpdateable, {"A csatlakozatott eszközt még nem lehet ezzel a programmal frissíteni, nézzen utána a forgalmazó honlapján frissítésnek, vagy használjon régebbi verziót", "The contacted device is not updateable with this software, look for a newer version on the hompage of the distributor, or use older version", "Der Kontakted Apparat kann nicht updated werden, suchen Sie neuer Version in der Homepage der Distributor, oder nehmen Sie altere Version", "", "Het verbonden apparaat kan niet upgedate worden met deze software, kijk voor een nieuwe versie op de website van de distributeur, of gebruik een oudere versie"}},
    {txtRemarkUpdateNeeded, {" Az eszköz használatához szoftver frissítés szükséges! Ehhez kattintson a 'Másolás fájlból eszközbe' ikonra, vagy válassza a menüből a 'Kommunikáció / Másolás fájlból eszközbe' menüpontot.", " Before using the device software upgrade necessary! For this click the 'Copy from file to device' icon or select the 'Connection / Copy from file to device' menu", " Für gebrauch das Geräte software update notwendig! Dazu klikken Sie auf 'Kopieren von File zu Apparat' ikon, oder wählen Sie 'Kommunikation / Kopieren von File zu Apparat' Menupunkt", "", "Vooralleer u deze software kan gebruiken, is er een upgrade noodzakelijk! Hiervoor, klik op het \"Copiëer bestand naar apparaat\" icoon of selecteer het \"Verbinding / Copiëer naar apparaat\" menu"}},
    {txtRemarkUpdateable, {"Az eszköz szoftvere frissíthető, adatok másolhatók. Ehhez kattintson a Másolás ikonokra, vagy válassza a 'Kommunikáció / Másolás' menüpontokat. A kapcsolat bontása ikonra kattintva a kapcsolat megszakítható.", "The device software can be updated and data can be copied. For this click on the 'Copy icons' or select the 'Communication/Copy' menus. By clicking the abort icon, the connection can be interrupted.", "Das Apparat kann updated werden, und Dateien kann kopiert werden. Dazu klikken Sie auf Kopieren Ikons, oder wählen Sie 'Kommunikation / Kopieren' Menüpunkte. Der Konnektion kann unterbrechen mit klikk auf Kontakt abbruch Ikon.", "", "De software van het apparaat kan upgedate worden en data kan gecopiëerd worden. Klik hiervoor op de \"Copy\" iconen of selecteer de \"Communicatie/Copiëer\" menus. Door het klikken op het verbreken-icoon, kan de verbinding verbroken worden."}},
};

TEST(MainTexts, KeyedEntriesHoldTheirFiveStrings) {
    // languageColumn turns a language into its position in c.text. The enum value itself cannot
    // serve as the index, since 0 is treated as a bad language further down. Messages count
    // entries from 1 while ids start at 0, so a failure in txtSetup, id 9, is reported as entry
    // 10.
    for (const KeyedCase& c : kKeyedCases) {
        for (Language lang : kAllLanguages) {
            EXPECT_EQ(entryText(textEntry(c.id), lang), c.text[static_cast<std::size_t>(languageColumn(lang))])
                << "entry " << c.id + 1 << ", language " << static_cast<int>(lang);
        }
    }
}

// Every entry's English string, in table order: a shifted or missing row shows here.
constexpr std::string_view kMainEnglish[] = {
    "Controller",
    "Software",
    "Version",
    "Distributor",
    "Web",
    "E-mail",
    "Visit our homepage for the newest versions.",
    "File",
    "Type",
    "Setup",
    "Contact",
    "Language",
    "Communication",
    "Contact establishing",
    "Copy from file to device",
    "Copy from device to file",
    "Contact interrupt",
    "Help",
    "Device information",
    "About",
    "Exit",
    "Device type",
    "Producing date",
    "Serial number",
    "Software version",
    "Production date",
    "Asking for information",
    "Asking for info from device in progress...",
    "Data copy from device is in progress...",
    "Data copy from device",
    "Data copy to device is in progress...",
    "Please wait",
    "Estimated time:",
    "Data:",
    "Summary",
    "Notification",
    "Not connected",
    "Contact ok",
    "Cancel",
    "Next",
    "Previous",
    "Save",
    "Again",
    "Copy",
    "Close",
    "Path",
    "Date",
    "Comment",
    "Version",
    "Destination",
    "OK",
    "Yes",
    "No",
    "Abort",
    "While no contact exist, file operation is not possible. For this click the 'Contact establishing' icon or select the 'Connection / Contact establishing' menu",
    "The contacted device is not updateable with this software, look for a newer version on the hompage of the distributor, or use older version",
    " Before using the device software upgrade necessary! For this click the 'Copy from file to device' icon or select the 'Connection / Copy from file to device' menu",
    "The device software can be updated and data can be copied. For this click on the 'Copy icons' or select the 'Communication/Copy' menus. By clicking the abort icon, the connection can be interrupted.",
    "Contact establishing with device",
    "Contact abort with device",
    "Download error!",
    "Check the communication!",
    "Contact establishing in process",
    "Switch on the controller!",
    "Contact error!",
    "Check the communication,and try again!",
    "Contact terminated!",
    "No more free place in the device!",
    "Stop download!",
    "No more free effect in the device!",
    "There is already a Projector with the same name",
    "Continue with overwriting the existing Projektor?",
    "Data copy to device",
    "File choosing in PC",
    "Place choosing in device",
    "There is no file selected, or it is not copiable to the contacted device",
    "The selected file can be copied to the contacted device",
    "Check the data, if you find all ok, press the 'Copy' button to send data to device",
    "To update the device it is required to establish the contact again! ",
    "Click the 'Close' button to close the application, and restart it",
    "Contact lost! Restart the device and application, and try again to update it.",
    "Data copy ready!",
    "Click 'Again' button to can select another downloadable file, or click 'Cancel' button to close this window",
    "Software update",
    "All data",
    "Full projector library",
    "One Projector",
    "All Shape",
    "One Shape",
    "All Program",
    "One Program",
    "All Sequence",
    "One Sequence",
    "All Preset",
    "One Preset",
    "All Record",
    "One Record",
    "Software update",
    "Select a place from the list, that the data may be overwritten by the selected file, or click the 'Copy to free place' button then the copy will take place to the first free place",
    "Select a place from the list, that the data may be overwritten by the selected file. New free place not selectable because there is no more free place in device!",
    "To free place",
    "The choosen place will be overwriten",
    "Copy to free Place",
    "FREE",
    "Select a place from the list, that the data may be overwritten by the selectedd file, or select a free place (FREE)",
    "Select a group from the list",
    "Select item from the list",
    "Select the path and filename",
    "You could write comments for saving data",
    "Data had saved",
    "Data saving interrupted",
    "There is no group selected",
    "There is no element selected",
    "All kind of controller data, which can be modified by the User",
    "One or all unit data which are installed on the controller",
    "Shape or Shapes read from controller and save to hardisk",
    "Programs read from controller and save to hardisk",
    "Sequence or Sequences read from controller and save to hardisk",
    "Preset or Presets read from controller and save to hardisk",
    "Record or Records read from controller and save to hardisk",
    "All unit data which are installed on the controller will save to hard disk",
    "All Shapes read from controller and save to hardisk",
    "All Program read from controller and save to hardisk",
    "All Sequence read from controller and save to hardisk",
    "All Presets read from controller and save to hardisk",
    "All Records read from controller and save to hardisk",
    "Selected unit data will save to hard disk",
    "Selected Shape read from controller and save to hardisk",
    "Selected Program read from controller and save to hardisk",
    "Selected Sequence read from controller and save to hardisk",
    "Selected Preset read from controller and save to hardisk",
    "Selected Record read from controller and save to hardisk",
    "There is no installed unit in the library, copy not possible!",
    "There is no Shape in the controller, copy not possible!",
    "There is no Program in the controller, copy not possible!",
    "There is no Sequence in the controller, copy not possible!",
    "There is no Preset in the controller, copy not possible!",
    "There is no Record in the controller, copy not possible!",
    "The data will save on the selected patch and slected file name",
    "The comment could help if you open the file to identify it",
    "Check the data, if you find all ok, press the Save button",
    "Group",
    "Event",
    "Projector Library",
    "Nr.",
    "Name",
    "Scene nr.",
    "Copy all",
    "Info",
    "Compatible devices and their functions:",
    "Contact abort",
    "Contact currently active!",
    "Abort connection?",
    "Warning",
    "Communication setup",
    "Port",
    "Speed",
    "Data download",
    "Saving data",
    "Data downloading in progress!",
    "Data saving in progress!",
    "Download ready!",
    "No more free place in the device, first one must be deleted before downolad new unit data!",
    "No more free effect name in the device, first one must be one Projector deleted before downolad new unit data!",
    "There is an existing Projector with similar name in the device, if continuous saving, it will be overwritten!",
    "There isn't an existing Projector with similar name in the device, and there is free palce for new Projector!",
    "Tools",
    "Projector Install maker",
    "Event editor",
    "Open",
    "Edit",
    "Unit",
    "Time program",
    "Day program",
    "Week program",
    "Month program",
    "Special program",
    "File open",
    "Selected file not for actual product",
    "File save",
    "Channel count",
    "Channels name",
    "Special",
    "On",
    "Off",
    "Select scene",
    "Modify all channels",
    "Select sequence",
    "Data",
    "Step time",
    "Min",
    "Sec",
    "Overwrite",
    "Steps",
    "Step",
    "Sequence steps",
    "Running the selected sequence (1s/step)",
    "Select time program",
    "Name",
    "Timepoint",
    "hour",
    "Name of event",
    "Select day program",
    "Select week program",
    "Select month program",
    "Select spec program",
    "Month",
    "Day",
    "New",
};
// Stops the build when an entry is added to or removed from the table without the same step in the
// list, and keeps loops and labels that index the list by a valid id within its bounds. It
// compares counts only; two swapped rows get past it and are caught by the order test.
static_assert(std::size(kMainEnglish) == kMainTextCount);

// The position of a string is its ProjectorText value, counted from 0, so "Controller" belongs to
// id 0 and "Presets" to id 9. Several tests below print kProjectorEnglish[id] to name the caption
// that failed, so a new string has to go in at the place of its enum value and not simply at the
// end.
constexpr std::string_view kProjectorEnglish[] = {
    "Controller",
    "Software",
    "Version",
    "Distributor",
    "Web",
    "E-mail",
    "Visit our homepage for the newest versions.",
    "Projector",
    "Channels",
    "Presets",
    "Channels order for sliders",
    "Name",
    "Ch.nr",
    "Manufacturer",
    "Comment",
    "Special",
    "from",
    "to",
    "Value appears in percent format",
    "Open",
    "Close",
    "On",
    "Off",
    "Active",
    "File",
    "Setup",
    "Language",
    "About",
    "Exit",
    "New",
    "Export to file",
    "Import from file",
    "Open projector from file",
    "Save Projector to file",
    "Copy",
    "Paste",
    "Move",
    "For all Channels",
    "Import fixture definition",
    "The profile has changes that were not exported.",
    "Discard",
    "Cancel",
    "Notes on the import",
    "Mode",
    "The file is not a projector profile this editor reads:",
};
// Ties the list to the projector table's own count, which is separate from the main table's.
static_assert(std::size(kProjectorEnglish) == kProjectorTextCount);

TEST(MainTexts, EnglishColumnMatchesTableOrder) {
    // Passing the language explicitly makes the result independent of the current one. If a row
    // were dropped near the top and another added near the bottom, the count would still agree,
    // but the strings between the two places would be off by one, and the first reported entry
    // shows where the shift starts.
    for (std::size_t i = 0; i < std::size(kMainEnglish); ++i) {
        EXPECT_EQ(Tx(static_cast<MainText>(i), Language::English), kMainEnglish[i]) << "entry " << i + 1;
    }
}

TEST(ProjectorTexts, EnglishColumnMatchesTableOrder) {
    // The cast decides which table is read, because Tx is overloaded on the id type. The same
    // number means different captions: 9 is "Setup" as a MainText and "Presets" as a
    // ProjectorText.
    for (std::size_t i = 0; i < std::size(kProjectorEnglish); ++i) {
        EXPECT_EQ(Tx(static_cast<ProjectorText>(i), Language::English), kProjectorEnglish[i])
            << "entry " << i + 1;
    }
}

TEST(MainTexts, RepeatedEntriesMatchTheirTwins) {
    // Some captions occur twice in the main table under separate ids; "Version", for one, is both
    // entry 3 and entry 49 of the English list. The order test sees only their English, so this
    // compares the remaining languages as well. A translation changed in one twin must be changed
    // in the other.
    expectSameStrings(textEntry(txtVersion2), textEntry(txtVersion), "Version");
    expectSameStrings(textEntry(txtSoftwareUpdate2), textEntry(txtSoftwareUpdate), "Software update");
    expectSameStrings(textEntry(txtName2), textEntry(txtName), "Name");
}

TEST(MainTexts, OnlyTheKnownEntriesHaveFrenchText) {
    // Ids in a std::set are sorted, so they can be listed here in any order. The comparison works
    // both ways: a French string that disappears fails, and so does a newly added one until its id
    // is entered here.
    const std::set<int> expected = {txtController, txtSoftware,      txtVersion, txtDistributor,
                                    txtWeb,        txtEmail,         txtContact, txtLanguage,
                                    txtCommunication, txtVersion2,   txtOk,      txtInfo,
                                    txtTools,      txtProjectorMaker};
    std::set<int> withFrench;
    for (int i = 0; i < kMainTextCount; ++i) {
        // This has to read the stored cell. Tx would fill each gap with English, and all ids would
        // land in the set.
        if (!entryText(textEntry(static_cast<MainText>(i)), Language::French).empty()) withFrench.insert(i);
    }
    EXPECT_EQ(withFrench, expected);
}

// Hungarian, German and Dutch are complete except the Dutch event-editor caption.
TEST(MainTexts, OtherLanguagesHaveNoGaps) {
    for (int i = 0; i < kMainTextCount; ++i) {
        const auto id = static_cast<MainText>(i);
        EXPECT_FALSE(entryText(textEntry(id), Language::Hungarian).empty()) << "entry " << i + 1;
        EXPECT_FALSE(entryText(textEntry(id), Language::German).empty()) << "entry " << i + 1;
        // The one Dutch gap is left out of the loop and then required to be empty after it.
        // Supplying that caption therefore means removing this exception, and also updating the
        // Dutch string in kKeyedCases and the fallback case that expects "Event editor".
        if (id != txtEventEditor) {
            EXPECT_FALSE(entryText(textEntry(id), Language::Dutch).empty()) << "entry " << i + 1;
        }
    }
    EXPECT_EQ(entryText(textEntry(txtEventEditor), Language::Dutch), "");
}

TEST(ProjectorTexts, SharedEntriesMatchTheMainTable) {
    // Pairs whose captions must agree in all five languages, gaps included. Equal English is not
    // enough to belong here: "Close" is "Zárva" in the projector table, describing a state, but
    // "Bezár" in the main table, the action of a button. Pairing those two would fail on the
    // Hungarian.
    const std::pair<ProjectorText, MainText> shared[] = {
        {ptxController, txtController}, {ptxSoftware, txtSoftware},
        {ptxVersion, txtVersion},       {ptxDistributor, txtDistributor},
        {ptxWeb, txtWeb},               {ptxEmail, txtEmail},
        {ptxVisitHomepage, txtVisitHomepage}, {ptxFile, txtFile},
        {ptxSetup, txtSetup},           {ptxLanguage, txtLanguage},
        {ptxAbout, txtAbout},           {ptxExit, txtExit},
        {ptxNew, txtNew},               {ptxName, txtName},
        {ptxComment, txtComment},       {ptxSpecial, txtSpecial},
        {ptxOn, txtOn},                 {ptxOff, txtOff},
    };
    // The main ids are the expected side, so a failure message shows the projector string as the
    // actual value. The projector id also picks the English label for the message.
    for (const auto& [projectorId, mainId] : shared) {
        expectSameStrings(textEntry(projectorId), textEntry(mainId),
                          kProjectorEnglish[projectorId]);
    }
}

TEST(ProjectorTexts, EditorCaptionsInHungarian) {
    // Some of these captions are shared with the main table, so together with the test above they
    // fix its Hungarian too. For example, txtFile is not in kKeyedCases, but ptxFile must be
    // "Fájl" here and txtFile must equal ptxFile there.
    const std::pair<ProjectorText, std::string_view> cases[] = {
        {ptxProjector, "Egység"},
        {ptxChannels, "Csatornák"},
        {ptxPresets, "Típusok"},
        {ptxChannelsOrderForSliders, "Csatornák hozzárendelése potikhoz"},
        {ptxName, "Név"},
        {ptxChNr, "Csat.szám"},
        {ptxManufacturer, "Gyártó"},
        {ptxComment, "Megjegyzés"},
        {ptxSpecial, "Speciális"},
        {ptxFrom, "-tól"},
        {ptxTo, "-ig"},
        {ptxValueInPercent, "Érték százalékban jelenik meg"},
        {ptxOpen, "Nyitva"},
        {ptxClose, "Zárva"},
        {ptxOn, "Be"},
        {ptxOff, "Ki"},
        {ptxActive, "Aktív"},
        {ptxFile, "Fájl"},
        {ptxAbout, "Névjegy"},
        {ptxExit, "Kilépés"},
        {ptxNew, "Új"},
        {ptxExportToFile, "Exportálás fájlba"},
        {ptxImportFromFile, "Importálás fájlból"},
        {ptxOpenProjectorFromFile, "Egység betöltése fájlból"},
        {ptxSaveProjectorToFile, "Egység mentése fájlba"},
        {ptxCopy, "Másol"},
        {ptxPaste, "Beilleszt"},
        {ptxMove, "Áthelyez"},
        {ptxForAllChannels, "Összes csatorna"},
    };
    for (const auto& [id, hungarian] : cases) {
        // If a Hungarian cell were empty, Tx would return the English string, so a gap shows up
        // here as an English word where a Hungarian one was expected.
        EXPECT_EQ(Tx(id, Language::Hungarian), hungarian) << kProjectorEnglish[id];
    }
}

TEST(ProjectorTexts, FrenchOnlyWhereTheMainTableHasIt) {
    // A vector keeps the order in which the loop finds the ids, which is ascending. Unlike the set
    // used for the main table, the expected list below must therefore be in table order: ids 0 to
    // 5, then 26 for ptxLanguage.
    std::vector<int> withFrench;
    for (int i = 0; i < kProjectorTextCount; ++i) {
        if (!entryText(textEntry(static_cast<ProjectorText>(i)), Language::French).empty()) withFrench.push_back(i);
    }
    const std::vector<int> expected = {ptxController, ptxSoftware, ptxVersion, ptxDistributor,
                                       ptxWeb,        ptxEmail,    ptxLanguage};
    EXPECT_EQ(withFrench, expected);
}

TEST(Texts, TxFollowsTheCurrentLanguage) {
    {
        // The scope object needs a name. An unnamed temporary would be destroyed at the end of its
        // own statement and put the old language back before the checks ran. One switch serves
        // both tables, which is why each block asks for a caption from each.
        CurrentLanguageScope german(Language::German);
        EXPECT_EQ(Tx(txtSetup), "Einstellung");
        EXPECT_EQ(Tx(ptxLanguage), "Sprache");
    }
    {
        CurrentLanguageScope french(Language::French);
        // "Contact" is the same word in French and English, so this line alone would also pass on
        // English text. "Langue" on the next line is what shows that French is in effect.
        EXPECT_EQ(Tx(txtContact), "Contact");
        EXPECT_EQ(Tx(ptxLanguage), "Langue");
    }
    {
        CurrentLanguageScope hungarian(Language::Hungarian);
        EXPECT_EQ(Tx(txtTools), "Eszközök");
        EXPECT_EQ(Tx(ptxPresets), "Típusok");
    }
}

// Where French or Dutch is empty, the English string shows: no caption is left blank.
TEST(Texts, EmptyStringsShowTheEnglishText) {
    // Mixes real gaps with cells that have their own text. French txtSetup is stored empty and
    // shows "Setup", while French and Dutch txtTools hold "Tools" themselves. The German row shows
    // that a filled cell wins over English.
    const struct {
        Language lang;
        MainText id;
        std::string_view shown;
    } cases[] = {
        {Language::French, txtSetup, "Setup"},
        {Language::French, txtExit, "Exit"},
        {Language::French, txtPort, "Port"},
        {Language::French, txtContact, "Contact"}, // its own French text
        {Language::French, txtTools, "Tools"},
        {Language::Dutch, txtEventEditor, "Event editor"},
        {Language::Dutch, txtTools, "Tools"},
        {Language::German, txtSetup, "Einstellung"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tx(c.id, c.lang), c.shown) << kMainEnglish[c.id] << ", language " << static_cast<int>(c.lang);
    }
    // The projector table follows the same rule: ptxPresets has no French and falls back, while
    // ptxLanguage has its own word and keeps it.
    EXPECT_EQ(Tx(ptxPresets, Language::French), "Presets");
    EXPECT_EQ(Tx(ptxLanguage, Language::French), "Langue");
    // The table itself keeps its gaps.
    EXPECT_EQ(entryText(textEntry(txtSetup), Language::French), "");
    // No language, French or Dutch shows an empty caption anywhere.
    for (int i = 0; i < kMainTextCount; ++i) {
        // The fallback can fill a gap only if the English cell has text, so this also requires
        // each main entry to have English.
        for (Language lang : kAllLanguages) EXPECT_FALSE(Tx(static_cast<MainText>(i), lang).empty()) << i + 1;
    }
}

TEST(Texts, BadIdsReadAsEmptyAndBadLanguagesAsEnglish) {
    // Ids start at 0, so kMainTextCount is the first value past the last entry and tests the exact
    // boundary, while 0xFFFF lies far outside. An id without an entry has no English to fall back
    // on, so the result is empty.
    EXPECT_EQ(Tx(static_cast<MainText>(kMainTextCount), Language::English), "");
    EXPECT_EQ(Tx(static_cast<ProjectorText>(0xFFFF), Language::English), "");
    EXPECT_EQ(Tx(txtController, static_cast<Language>(0)), "Controller");
    // A language outside the known ones is handled like a gap, not like a bad id: the entry
    // exists, so its English is shown. The value 0 above tests the low side and 6 the high side.
    EXPECT_EQ(Tx(txtSetup, static_cast<Language>(6)), "Setup");
}

} // namespace
} // namespace ctl
