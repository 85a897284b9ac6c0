#include "core/copy/SaveTexts.h"

#include <array>

#include "core/app/Texts.h"

namespace ctl {
namespace {

constexpr std::array<TextEntry, 4> kTexts = {{
    {{"A fájl már létezik. Felülírja?", "The file already exists. Overwrite it?",
      "Die Datei existiert bereits. Überschreiben?", "Le fichier existe déjà. L'écraser ?",
      "Het bestand bestaat al. Overschrijven?"}},
    {{"Ennek az eszköznek az egységkönyvtára nem olvasható ki, nincs mit menteni.",
      "The unit library of this controller cannot be read back; there is nothing to save.",
      "Die Einheitenbibliothek dieses Geräts kann nicht ausgelesen werden; es gibt nichts zu speichern.",
      "La bibliothèque d'unités de ce contrôleur ne peut pas être relue ; il n'y a rien à enregistrer.",
      "De eenhedenbibliotheek van dit apparaat kan niet worden uitgelezen; er is niets om op te slaan."}},
    {{"Az eszköz nem válaszol.", "The controller stopped answering.", "Das Gerät antwortet nicht mehr.",
      "Le contrôleur ne répond plus.", "Het apparaat antwoordt niet meer."}},
    {{"A fájl nem írható:", "The file could not be written:", "Die Datei konnte nicht geschrieben werden:",
      "Le fichier n'a pas pu être écrit :", "Het bestand kon niet worden geschreven:"}},
}};

} // namespace

std::string St(SaveText id) {
    return std::string(entryText(kTexts[static_cast<std::size_t>(id)], currentLanguage()));
}

} // namespace ctl
