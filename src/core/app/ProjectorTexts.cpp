// The strings of the projector editors' text table, one row per ProjectorText entry in
// table order: Hungarian, English, German, French, Dutch. Entries that repeat a main-table
// text (the about box, the menu) carry that entry's strings, French included.
#include "core/app/ProjectorTexts.h"

#include <iterator>

namespace ctl {
namespace {

constexpr TextEntry kEntries[] = {
    // 1-7: about box, as in the main table
    {{"Controller", "Controller", "Controller", "Controller", "Controller"}},
    {{"Szoftver", "Software", "Anwendung", "Logiciel", "Software"}},
    {{"Verziószám", "Version", "Version", "Version", "Versie"}},
    {{"Forgalmazó", "Distributor", "Vertreiber", "Distributeur", "Verdeler"}},
    {{"Web", "Web", "Web", "Web", "Web"}},
    {{"E-mail", "E-mail", "E-mail", "E-mail", "E-mail"}},
    {{"Figyelje rendszeresen honlapunkat a legfrissebb verziókért.",
      "Visit our homepage for the newest versions.",
      "Besuchen Sie unsere Homepage für neueste Versionen.", "", "Bezoek onze website."}},
    // 8-19: group titles and channel captions
    {{"Egység", "Projector", "Projektor", "", "Projector"}},
    {{"Csatornák", "Channels", "Kanäle", "", "Kanalen"}},
    {{"Típusok", "Presets", "Presets", "", "Presets"}},
    {{"Csatornák hozzárendelése potikhoz", "Channels order for sliders",
      "Kanalzuordnung für Schieberegler", "", "Kanaaltoewijzing voor schuifregelaars"}},
    {{"Név", "Name", "Name", "", "Naam"}},
    {{"Csat.szám", "Ch.nr", "Kan.Nr", "", "Kan.nr"}},
    {{"Gyártó", "Manufacturer", "Hersteller", "", "Fabrikant"}},
    {{"Megjegyzés", "Comment", "Kommentar", "", "Opmerking"}},
    {{"Speciális", "Special", "Spezial", "", "Speciaal"}},
    {{"-tól", "from", "von", "", "van"}},
    {{"-ig", "to", "bis", "", "tot"}},
    {{"Érték százalékban jelenik meg", "Value appears in percent format",
      "Wert wird in Prozent angezeigt", "", "Waarde wordt in procent weergegeven"}},
    // 20-24: special-function captions; "Open"/"Close" are the shutter states
    {{"Nyitva", "Open", "Offen", "", "Open"}},
    {{"Zárva", "Close", "Geschlossen", "", "Gesloten"}},
    {{"Be", "On", "Ein", "", "Aan"}},
    {{"Ki", "Off", "Aus", "", "Uit"}},
    {{"Aktív", "Active", "Aktiv", "", "Actief"}},
    // 25-34: menus and file dialogs
    {{"Fájl", "File", "File", "", "Bestand"}},
    {{"Beállítás", "Setup", "Einstellung", "", "Setup"}},
    {{"Nyelv", "Language", "Sprache", "Langue", "Taal"}},
    {{"Névjegy", "About", "Karte", "", "Betreft"}},
    {{"Kilépés", "Exit", "Austritt", "", "Verlaten"}},
    {{"Új", "New", "Neu", "", "Nieuw"}},
    {{"Exportálás fájlba", "Export to file", "Export in File", "", "Exporteren naar bestand"}},
    {{"Importálás fájlból", "Import from file", "Import aus File", "", "Importeren uit bestand"}},
    {{"Egység betöltése fájlból", "Open projector from file", "Projektor aus File laden", "",
      "Projector openen uit bestand"}},
    {{"Egység mentése fájlba", "Save Projector to file", "Projektor in File speichern", "",
      "Projector opslaan in bestand"}},
    // 35-38: channel copy, paste and move
    {{"Másol", "Copy", "Kopieren", "", "Copiëren"}},
    {{"Beilleszt", "Paste", "Einfügen", "", "Plakken"}},
    {{"Áthelyez", "Move", "Verschieben", "", "Verplaatsen"}},
    {{"Összes csatorna", "For all Channels", "Für alle Kanäle", "", "Voor alle kanalen"}},
    // 39-44: fixture definition import and the question about unexported changes (French
    // left empty like the entries above: the lookup shows English)
    {{"Lámpatest-leírás importálása", "Import fixture definition", "Gerätedefinition importieren",
      "", "Armatuurdefinitie importeren"}},
    {{"A profil nem exportált változásokat tartalmaz.", "The profile has changes that were not exported.",
      "Das Profil enthält nicht exportierte Änderungen.", "",
      "Het profiel bevat wijzigingen die niet zijn geëxporteerd."}},
    {{"Elvetés", "Discard", "Verwerfen", "", "Verwerpen"}},
    {{"Mégse", "Cancel", "Abbrechen", "", "Annuleren"}},
    {{"Megjegyzések az importhoz", "Notes on the import", "Hinweise zum Import", "",
      "Opmerkingen bij de import"}},
    {{"Üzemmód", "Mode", "Modus", "", "Modus"}},
    // 45: a file given on the command line that no reader of the editor recognises
    {{"A fájl nem olyan projektorprofil, amelyet ez a szerkesztő olvas:",
      "The file is not a projector profile this editor reads:",
      "Das File ist kein Projektorprofil, das dieser Editor liest:", "",
      "Het bestand is geen projectorprofiel dat deze editor leest:"}},
};

// A missing or extra row would shift every later text onto the wrong enumerator.
static_assert(std::size(kEntries) == kProjectorTextCount);

} // namespace

// An id outside the table reads as an empty text, as in the main table.
const TextEntry& textEntry(ProjectorText id) {
    static constexpr TextEntry kNoText{};
    return id < kProjectorTextCount ? kEntries[id] : kNoText;
}

std::string Tx(ProjectorText id, Language lang) { return std::string(shownText(textEntry(id), lang)); }

std::string Tx(ProjectorText id) { return Tx(id, currentLanguage()); }

} // namespace ctl
