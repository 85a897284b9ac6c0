/*
 * Looks up the event editor's own messages by text id and language. The id's number is the index
 * into a fixed table whose entries hold one string per language; entryText picks the string, and
 * the overload without a language uses the current one.
 */
#include "core/events/EventEditorTexts.h"

#include <iterator>

namespace ctl {
namespace {

// Hungarian, English, German, French (English until translated), Dutch.
const TextEntry kEntries[] = {
    {{"Show ellenőrzése", "Show check", "Show prüfen", "Show check", "Show controleren"}},
    {{"Nem található hiba.", "Nothing found.", "Nichts gefunden.", "Nothing found.", "Niets gevonden."}},
    {{"A show a legutóbbi mentés óta megváltozott. Menti?", "The show has changed since it was last saved. Save it?",
      "Die Show wurde seit dem letzten Speichern geändert. Speichern?",
      "The show has changed since it was last saved. Save it?",
      "De show is gewijzigd sinds de laatste keer opslaan. Opslaan?"}},
    {{"Elvetés", "Discard", "Verwerfen", "Discard", "Verwerpen"}},
    {{"A fájl nem olvasható", "The file cannot be read", "Das File kann nicht gelesen werden",
      "The file cannot be read", "Het bestand kan niet gelezen worden"}},
    {{"A fájl nem menthető", "The file cannot be saved", "Das File kann nicht gespeichert werden",
      "The file cannot be saved", "Het bestand kan niet opgeslagen worden"}},
};
// Stops the build when the table has more or fewer entries than the enum, whose last value is
// FileSaveFailed. Only the count is checked, so the entries must be kept in enum order by hand.
static_assert(std::size(kEntries) == static_cast<std::size_t>(EventEditorText::FileSaveFailed) + 1);

} // namespace

std::string eventEditorText(EventEditorText id, Language lang) {
    return std::string(entryText(kEntries[static_cast<int>(id)], lang));
}
std::string eventEditorText(EventEditorText id) { return eventEditorText(id, currentLanguage()); }

} // namespace ctl
