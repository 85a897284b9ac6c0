// The strings of the main text table, one row per MainText entry in table order:
// Hungarian, English, German, French, Dutch. The French column is incomplete as the
// tables were given; Tx shows the English string where one is empty.
#include "core/app/MainTextTable.h"

#include <iterator>

namespace ctl {
namespace {

// Entries that occur twice in the table keep identical strings.
constexpr TextEntry kVersionEntry{{"Verziószám", "Version", "Version", "Version", "Versie"}};
// Serves rows 84 and 98, the first and last of the data kinds, so a changed wording reaches both.
// The French string is empty rather than left out: each string's position decides its language,
// and without the placeholder the Dutch text would move into the French column.
constexpr TextEntry kSoftwareUpdateEntry{
    {"Szoftverfrissítés", "Software update", "Software update", "", "Software update"}};
// Serves row 146 in the item lists and row 199 in the event editor. To word the two differently,
// replace the constant in one row with strings of its own; changing it here changes both places.
constexpr TextEntry kNameEntry{{"Név", "Name", "Name", "", "Naam"}};

// Position is the only link between a row and its enumerator, so a new text needs a row and an
// enumerator at the same place. The count check below does not notice two swapped rows. Within a
// row the commas matter as much: neighbouring literals without one are joined, which is how long
// texts are wrapped, but a comma missing between two languages would merge them and move the later
// ones a column left. Wrapped pieces need their own blank at the join. Row 8, for example, sits at
// index 7, with "Fájl" in column 0 and "File" in column 1.
constexpr TextEntry kEntries[] = {
    // 1-10: about box, file wizard captions, main menu
    {{"Controller", "Controller", "Controller", "Controller", "Controller"}},
    {{"Szoftver", "Software", "Anwendung", "Logiciel", "Software"}},
    kVersionEntry,
    {{"Forgalmazó", "Distributor", "Vertreiber", "Distributeur", "Verdeler"}},
    {{"Web", "Web", "Web", "Web", "Web"}},
    {{"E-mail", "E-mail", "E-mail", "E-mail", "E-mail"}},
    {{"Figyelje rendszeresen honlapunkat a legfrissebb verziókért.",
      "Visit our homepage for the newest versions.",
      "Besuchen Sie unsere Homepage für neueste Versionen.", "", "Bezoek onze website."}},
    {{"Fájl", "File", "File", "", "Bestand"}},
    {{"Típus", "Type", "Typ", "", "Type"}},
    {{"Beállítás", "Setup", "Einstellung", "", "Setup"}},
    // 11-21
    {{"Kapcsolat", "Contact", "Kontakt", "Contact", "Contact"}},
    {{"Nyelv", "Language", "Sprache", "Langue", "Taal"}},
    {{"Kommunikáció", "Communication", "Kommunikation", "Communication", "Communicatie"}},
    {{"Kapcsolat felvétel", "Contact establishing", "Kontakt aufnahme", "", "Verbinding maken"}},
    {{"Másolás fáljból eszközbe", "Copy from file to device", "Kopieren von File zu Apparat", "",
      "Copiëer van bestand naar apparaat"}},
    {{"Másolás eszközből fáljba", "Copy from device to file", "Kopieren von Apparat zu File", "",
      "Copiëer van apparaat naar bestand"}},
    {{"Kapcsolat bontás", "Contact interrupt", "Kontakt abbruch", "", "Verbinding verbreken"}},
    {{"Súgó", "Help", "Hilfe", "", "Help"}},
    {{"Eszköz információ", "Device information", "Apparat Information", "",
      "Info betreffende apparaat"}},
    {{"Névjegy", "About", "Karte", "", "Betreft"}},
    {{"Kilépés", "Exit", "Austritt", "", "Verlaten"}},
    // 22-26: identity captions of the connected page
    {{"Eszköz típus", "Device type", "Apparat Typ", "", "Type apparaat"}},
    {{"Gyártás dátum", "Producing date", "Fabrikation Datum", "", "Fabricage datum"}},
    {{"Sorozatszám", "Serial number", "Serie Nummer", "", "Serienummer"}},
    {{"Szoftver verzió", "Software version", "Software Version", "", "Software versie"}},
    {{"Kiadás dátum", "Production date", "Produktion Datum", "", "Produktiedatum"}},
    // 27-36: transfer windows
    {{"Információ lekérdezése", "Asking for information", "Information abfragen", "",
      "Informatie opvragen"}},
    {{"Információ lekérdezése az eszköztől folyamatban...",
      "Asking for info from device in progress...", "Information wird vom Apparat abgefragt...", "",
      "Bezig met informatie op te vragen bij het apparaat..."}},
    {{"Adatmásolás az eszközből folyamatban...", "Data copy from device is in progress...",
      "Daten werden vom Apparat kopiert...", "", "Bezig met data te copiëren van het apparaat..."}},
    {{"Adatmásolás eszközből", "Data copy from device", "Daten kopieren von Apparat", "",
      "Data copiëren van apparaat"}},
    {{"Adatmásolás az eszközbe folyamatban...", "Data copy to device is in progress...",
      "Daten werden zum Apparat kopiert...", "", "Bezig met data te copiëren naar het apparaat..."}},
    {{"Kérem, várjon", "Please wait", "Bitte warten", "", "Even geduld"}},
    {{"Becsült idő:", "Estimated time:", "Geschätzte Zeit:", "", "Geschatte tijd:"}},
    {{"Adat:", "Data:", "Daten:", "", "Data:"}},
    {{"Összegzés", "Summary", "Zusammenfassung", "", "Samenvatting"}},
    {{"Értesítés", "Notification", "Mitteilung", "", "Melding"}},
    // 37-54: status texts and buttons
    {{"Nincs kapcsolat", "Not connected", "Kein Konnektion", "", "Niet verbonden"}},
    {{"Kapcsolat rendben", "Contact ok", "Kontakt Ok", "", "Verbinding OK"}},
    {{"Mégsem", "Cancel", "Abbruch", "", "Onderbreken"}},
    {{"Tovább", "Next", "Weiter", "", "Volgende"}},
    {{"Vissza", "Previous", "Zurück", "", "Vorige"}},
    {{"Mentés", "Save", "Speichern", "", "Opslaan"}},
    {{"Újra", "Again", "Nochmal", "", "Opnieuw"}},
    {{"Másolás", "Copy", "Kopieren", "", "Copiëren"}},
    {{"Bezár", "Close", "Schließen", "", "Sluiten"}},
    {{"Útvonal", "Path", "Pfad", "", "Pad"}},
    {{"Dátum", "Date", "Datum", "", "Datum"}},
    {{"Megjegyzés", "Comment", "Kommentar", "", "Opmerking"}},
    kVersionEntry,
    {{"Cél", "Destination", "Ziel", "", "Bestemming"}},
    {{"OK", "OK", "OK", "OK", "OK"}},
    {{"Igen", "Yes", "Ja", "", "Ja"}},
    {{"Nem", "No", "Nein", "", "Nee"}},
    {{"Megszakít", "Abort", "Beenden", "", "Verbreken"}},
    // 55-58: remarks of the main window
    {{"Szükséges, hogy felvegye a kapcsolatot az eszközzel, addig fájl műveletek nem végezhetők. "
      "Ehhez kattintson a 'Kapcsolat felvétel' ikonra, vagy válassza a menüből a "
      "'Kommunikáció / Kapcsolat felvétel' menüpontot.",
      "While no contact exist, file operation is not possible. For this click the 'Contact "
      "establishing' icon or select the 'Connection / Contact establishing' menu",
      "When kein Kontakt vorhanden ist, keine File Operation möglich. Dazu klikken Sie auf "
      "'Kontakt aufnahme' ikon, oder wählen Sie 'Kommunikation / Kontakt aufnahme' Menu",
      "",
      "Aangezien er geen verbinding bestaat, is bestandsoverdracht niet mogelijk. Klik daarom op "
      "het \"Verbinding maken\"-icoon of selecteer het \"Communicatie / Verbinding maken\" menu"}},
    {{"A csatlakozatott eszközt még nem lehet ezzel a programmal frissíteni, nézzen utána a "
      "forgalmazó honlapján frissítésnek, vagy használjon régebbi verziót",
      "The contacted device is not updateable with this software, look for a newer version on the "
      "hompage of the distributor, or use older version",
      "Der Kontakted Apparat kann nicht updated werden, suchen Sie neuer Version in der Homepage "
      "der Distributor, oder nehmen Sie altere Version",
      "",
      "Het verbonden apparaat kan niet upgedate worden met deze software, kijk voor een nieuwe "
      "versie op de website van de distributeur, of gebruik een oudere versie"}},
    {{" Az eszköz használatához szoftver frissítés szükséges! Ehhez kattintson a 'Másolás fájlból "
      "eszközbe' ikonra, vagy válassza a menüből a 'Kommunikáció / Másolás fájlból eszközbe' "
      "menüpontot.",
      " Before using the device software upgrade necessary! For this click the 'Copy from file to "
      "device' icon or select the 'Connection / Copy from file to device' menu",
      " Für gebrauch das Geräte software update notwendig! Dazu klikken Sie auf 'Kopieren von File "
      "zu Apparat' ikon, oder wählen Sie 'Kommunikation / Kopieren von File zu Apparat' Menupunkt",
      "",
      "Vooralleer u deze software kan gebruiken, is er een upgrade noodzakelijk! Hiervoor, klik op "
      "het \"Copiëer bestand naar apparaat\" icoon of selecteer het \"Verbinding / Copiëer naar "
      "apparaat\" menu"}},
    {{"Az eszköz szoftvere frissíthető, adatok másolhatók. Ehhez kattintson a Másolás ikonokra, "
      "vagy válassza a 'Kommunikáció / Másolás' menüpontokat. A kapcsolat bontása ikonra kattintva "
      "a kapcsolat megszakítható.",
      "The device software can be updated and data can be copied. For this click on the 'Copy "
      "icons' or select the 'Communication/Copy' menus. By clicking the abort icon, the connection "
      "can be interrupted.",
      "Das Apparat kann updated werden, und Dateien kann kopiert werden. Dazu klikken Sie auf "
      "Kopieren Ikons, oder wählen Sie 'Kommunikation / Kopieren' Menüpunkte. Der Konnektion kann "
      "unterbrechen mit klikk auf Kontakt abbruch Ikon.",
      "",
      "De software van het apparaat kan upgedate worden en data kan gecopiëerd worden. Klik "
      "hiervoor op de \"Copy\" iconen of selecteer de \"Communicatie/Copiëer\" menus. Door het "
      "klikken op het verbreken-icoon, kan de verbinding verbroken worden."}},
    // 59-60: tool-button hints
    {{"Kapcsolat felvétel csatlakoztatott eszközzel", "Contact establishing with device",
      "Kontakt aufnahme mit Apparat", "", "Verbinding tot stand brengen met apparaat"}},
    {{"Kapcsolat bontása csatlakoztatott eszközzel", "Contact abort with device",
      "Kontakt abruch mit Apparat", "", "Verbinding verbreken met apparaat"}},
    // 61-72: contact and download messages
    {{"Letöltési hiba!", "Download error!", "Download Fehler!", "", "Downloadfout!"}},
    {{"Ellenőrizze a kapcsolatot!", "Check the communication!",
      "Kontrollieren Sie die Kommunikation!", "", "Controleer de verbinding!"}},
    {{"Kapcsolatfelvétel folyamatban", "Contact establishing in process",
      "Kontakt aufnahme im Process", "", "Bezig met verbinding te maken"}},
    {{"Indítsa el a vezérlőt!", "Switch on the controller!", "Schalten Sie den Controller ein!", "",
      "Schakel de controller aan!"}},
    {{"Kapcsolatfelvétel sikertelen!", "Contact error!", "Kontaktaufnahme Fehler!", "",
      "Verbindingsfout!"}},
    {{"Ellenőrizze a kapcsolatot, majd próbálja újra!", "Check the communication,and try again!",
      "Kontrollieren Sie den Kommunikation, und probieren Sie nochmal!", "",
      "Controlleer de verbinding en probeer opnieuw!"}},
    {{"A kapcsolat megszakadt!", "Contact terminated!", "Kontakt abgebrochen!", "",
      "Verbinding verbroken!"}},
    {{"Nincs több szabad hely az eszközben!", "No more free place in the device!",
      "Kein freier Platz mehr im Apparat!", "", "Geen vrije plaats meer in het apparaat!"}},
    {{"A letöltés leállt!", "Stop download!", "Download gestoppt!", "", "Download gestopt!"}},
    {{"Nincs több szabad effekt az eszközben!", "No more free effect in the device!",
      "Kein freier Effekt mehr im Apparat!", "", "Geen vrij effect meer in het apparaat!"}},
    {{"Már létezik egység ugyanezzel a névvel", "There is already a Projector with the same name",
      "Es gibt schon einen Projektor mit gleichem Namen", "",
      "Er bestaat al een projector met dezelfde naam"}},
    {{"Folytatja a meglévő egység felülírásával?",
      "Continue with overwriting the existing Projektor?",
      "Weiter mit Überschreiben des vorhandenen Projektors?", "",
      "Doorgaan en de bestaande projector overschrijven?"}},
    // 73-83: file-to-device wizard
    {{"Adatmásolás eszközbe", "Data copy to device", "Daten kopieren zu Apparat", "",
      "Data copiëren naar apparaat"}},
    {{"Fájl kiválasztása a PC-n", "File choosing in PC", "File auswählen auf dem PC", "",
      "Bestand kiezen op de PC"}},
    {{"Hely kiválasztása az eszközben", "Place choosing in device", "Platz auswählen im Apparat", "",
      "Plaats kiezen in het apparaat"}},
    {{"Nincs kiválasztott fájl, vagy az nem másolható a csatlakoztatott eszközbe",
      "There is no file selected, or it is not copiable to the contacted device",
      "Kein File ausgewählt, oder es kann nicht zum verbundenen Apparat kopiert werden", "",
      "Er is geen bestand geselecteerd, of het kan niet naar het verbonden apparaat gecopiëerd "
      "worden"}},
    {{"A kiválasztott fájl másolható a csatlakoztatott eszközbe",
      "The selected file can be copied to the contacted device",
      "Das ausgewählte File kann zum verbundenen Apparat kopiert werden", "",
      "Het geselecteerde bestand kan naar het verbonden apparaat gecopiëerd worden"}},
    {{"Ellenőrizze az adatokat, ha mindent rendben talál, nyomja meg a 'Másolás' gombot az adatok "
      "eszközbe küldéséhez",
      "Check the data, if you find all ok, press the 'Copy' button to send data to device",
      "Kontrollieren Sie die Daten, wenn alles in Ordnung ist, drücken Sie die 'Kopieren' Taste, "
      "um die Daten zum Apparat zu senden",
      "",
      "Controleer de data, als alles in orde is, druk op de 'Copiëren' knop om de data naar het "
      "apparaat te sturen"}},
    // Ends in a blank: the window runs the next sentence on after it.
    {{"Az eszköz frissítéséhez újra fel kell venni a kapcsolatot! ",
      "To update the device it is required to establish the contact again! ",
      "Zum Update des Apparats muss der Kontakt neu aufgenommen werden! ", "",
      "Om het apparaat te upgraden moet de verbinding opnieuw gemaakt worden! "}},
    {{"Kattintson a 'Bezár' gombra a program bezárásához, majd indítsa újra",
      "Click the 'Close' button to close the application, and restart it",
      "Klicken Sie auf die 'Schließen' Taste, um das Programm zu schließen, und starten Sie es neu",
      "", "Klik op de 'Sluiten' knop om het programma te sluiten, en start het opnieuw"}},
    {{"A kapcsolat megszakadt! Indítsa újra az eszközt és a programot, majd próbálja újra a "
      "frissítést.",
      "Contact lost! Restart the device and application, and try again to update it.",
      "Kontakt verloren! Starten Sie den Apparat und das Programm neu, und probieren Sie das Update "
      "nochmal.",
      "",
      "Verbinding verloren! Herstart het apparaat en het programma, en probeer opnieuw te "
      "upgraden."}},
    {{"Az adatmásolás kész!", "Data copy ready!", "Datenkopie fertig!", "", "Data copiëren klaar!"}},
    {{"Kattintson az 'Újra' gombra másik letölthető fájl kiválasztásához, vagy a 'Mégsem' gombra "
      "az ablak bezárásához",
      "Click 'Again' button to can select another downloadable file, or click 'Cancel' button to "
      "close this window",
      "Klicken Sie auf 'Nochmal', um ein anderes File zu wählen, oder auf 'Abbruch', um dieses "
      "Fenster zu schließen",
      "",
      "Klik op 'Opnieuw' om een ander bestand te kiezen, of klik op 'Onderbreken' om dit venster "
      "te sluiten"}},
    // 84-98: data kinds
    kSoftwareUpdateEntry,
    {{"Összes adat", "All data", "Gesamte Datei", "", "Alle bestanden"}},
    {{"Teljes egység könyvtár", "Full projector library", "Gesamte Projektor Bibliothek", "",
      "Volledige projectorbibliotheek"}},
    {{"Egy egység", "One Projector", "Ein Projektor", "", "Eén projector"}},
    {{"Összes Shape", "All Shape", "Alle Shapes", "", "Alle shapes"}},
    {{"Egy Shape", "One Shape", "Ein Shape", "", "Eén shape"}},
    {{"Összes program", "All Program", "Alle Programme", "", "Alle programma's"}},
    {{"Egy program", "One Program", "Ein Programm", "", "Eén programma"}},
    {{"Összes Sequence", "All Sequence", "Alle Sequenzen", "", "Alle sequenties"}},
    {{"Egy Sequence", "One Sequence", "Eine Sequenz", "", "Eén sequentie"}},
    {{"Összes Preset", "All Preset", "Alle Presets", "", "Alle presets"}},
    {{"Egy Preset", "One Preset", "Ein Preset", "", "Eén preset"}},
    {{"Összes felvétel", "All Record", "Alle Aufnahmen", "", "Alle opnames"}},
    {{"Egy felvétel", "One Record", "Eine Aufnahme", "", "Eén opname"}},
    kSoftwareUpdateEntry,
    // 99-105: place choice
    {{"Válasszon helyet a listából, amelynek adatait a kiválasztott fájl felülírja, vagy "
      "kattintson a 'Másolás szabad helyre' gombra, ekkor a másolás az első szabad helyre történik",
      "Select a place from the list, that the data may be overwritten by the selected file, or "
      "click the 'Copy to free place' button then the copy will take place to the first free place",
      "Wählen Sie einen Platz aus der Liste, dessen Daten vom ausgewählten File überschrieben "
      "werden, oder klicken Sie auf 'Kopieren auf freien Platz', dann wird auf den ersten freien "
      "Platz kopiert",
      "",
      "Selecteer een plaats uit de lijst waarvan de data overschreven mag worden door het "
      "geselecteerde bestand, of klik op 'Copiëren naar vrije plaats', dan wordt naar de eerste "
      "vrije plaats gecopiëerd"}},
    {{"Válasszon helyet a listából, amelynek adatait a kiválasztott fájl felülírja. Új szabad hely "
      "nem választható, mert nincs több szabad hely az eszközben!",
      "Select a place from the list, that the data may be overwritten by the selected file. New "
      "free place not selectable because there is no more free place in device!",
      "Wählen Sie einen Platz aus der Liste, dessen Daten vom ausgewählten File überschrieben "
      "werden. Ein freier Platz kann nicht gewählt werden, weil kein freier Platz mehr im Apparat "
      "ist!",
      "",
      "Selecteer een plaats uit de lijst waarvan de data overschreven mag worden door het "
      "geselecteerde bestand. Een nieuwe vrije plaats kan niet gekozen worden omdat er geen vrije "
      "plaats meer is in het apparaat!"}},
    {{"Szabad helyre", "To free place", "Auf freien Platz", "", "Naar vrije plaats"}},
    {{"A kiválasztott hely felülíródik", "The choosen place will be overwriten",
      "Der ausgewählte Platz wird überschrieben", "", "De gekozen plaats wordt overschreven"}},
    {{"Másolás szabad helyre", "Copy to free Place", "Kopieren auf freien Platz", "",
      "Copiëren naar vrije plaats"}},
    {{"SZABAD", "FREE", "FREI", "", "VRIJ"}},
    {{"Válasszon helyet a listából, amelynek adatait a kiválasztott fájl felülírja, vagy "
      "válasszon szabad helyet (SZABAD)",
      "Select a place from the list, that the data may be overwritten by the selectedd file, or "
      "select a free place (FREE)",
      "Wählen Sie einen Platz aus der Liste, dessen Daten vom ausgewählten File überschrieben "
      "werden, oder wählen Sie einen freien Platz (FREI)",
      "",
      "Selecteer een plaats uit de lijst waarvan de data overschreven mag worden door het "
      "geselecteerde bestand, of selecteer een vrije plaats (VRIJ)"}},
    // 106-141: save wizard
    {{"Válasszon csoportot a listából", "Select a group from the list",
      "Wählen Sie eine Gruppe aus der Liste", "", "Selecteer een groep uit de lijst"}},
    {{"Válasszon elemet a listából", "Select item from the list",
      "Wählen Sie ein Element aus der Liste", "", "Selecteer een element uit de lijst"}},
    {{"Válassza ki az útvonalat és a fájlnevet", "Select the path and filename",
      "Wählen Sie Pfad und Filename", "", "Selecteer het pad en de bestandsnaam"}},
    {{"Megjegyzést írhat a mentett adatokhoz", "You could write comments for saving data",
      "Sie können einen Kommentar zu den gespeicherten Daten schreiben", "",
      "U kunt een opmerking schrijven bij de opgeslagen data"}},
    {{"Az adatok mentése kész", "Data had saved", "Daten gespeichert", "", "Data opgeslagen"}},
    {{"Az adatmentés megszakadt", "Data saving interrupted", "Datenspeicherung abgebrochen", "",
      "Opslaan van data onderbroken"}},
    {{"Nincs kiválasztott csoport", "There is no group selected", "Keine Gruppe ausgewählt", "",
      "Er is geen groep geselecteerd"}},
    {{"Nincs kiválasztott elem", "There is no element selected", "Kein Element ausgewählt", "",
      "Er is geen element geselecteerd"}},
    {{"A vezérlő minden adata, amelyet a felhasználó módosíthat",
      "All kind of controller data, which can be modified by the User",
      "Alle Daten des Controllers, die vom Benutzer geändert werden können", "",
      "Alle data van de controller die door de gebruiker gewijzigd kunnen worden"}},
    {{"A vezérlőre telepített egy vagy összes egység adatai",
      "One or all unit data which are installed on the controller",
      "Daten von einer oder allen Einheiten, die im Controller installiert sind", "",
      "Data van één of alle eenheden die in de controller geïnstalleerd zijn"}},
    {{"Shape vagy Shape-ek kiolvasása a vezérlőből és mentése merevlemezre",
      "Shape or Shapes read from controller and save to hardisk",
      "Shape oder Shapes vom Controller lesen und auf Festplatte speichern", "",
      "Shape of shapes uit de controller lezen en op de harde schijf opslaan"}},
    {{"Programok kiolvasása a vezérlőből és mentése merevlemezre",
      "Programs read from controller and save to hardisk",
      "Programme vom Controller lesen und auf Festplatte speichern", "",
      "Programma's uit de controller lezen en op de harde schijf opslaan"}},
    {{"Sequence vagy Sequence-ek kiolvasása a vezérlőből és mentése merevlemezre",
      "Sequence or Sequences read from controller and save to hardisk",
      "Sequenz oder Sequenzen vom Controller lesen und auf Festplatte speichern", "",
      "Sequentie of sequenties uit de controller lezen en op de harde schijf opslaan"}},
    {{"Preset vagy Preset-ek kiolvasása a vezérlőből és mentése merevlemezre",
      "Preset or Presets read from controller and save to hardisk",
      "Preset oder Presets vom Controller lesen und auf Festplatte speichern", "",
      "Preset of presets uit de controller lezen en op de harde schijf opslaan"}},
    {{"Felvétel vagy felvételek kiolvasása a vezérlőből és mentése merevlemezre",
      "Record or Records read from controller and save to hardisk",
      "Aufnahme oder Aufnahmen vom Controller lesen und auf Festplatte speichern", "",
      "Opname of opnames uit de controller lezen en op de harde schijf opslaan"}},
    {{"A vezérlőre telepített összes egység adatai merevlemezre mentődnek",
      "All unit data which are installed on the controller will save to hard disk",
      "Alle im Controller installierten Einheiten werden auf Festplatte gespeichert", "",
      "Alle eenheden die in de controller geïnstalleerd zijn worden op de harde schijf "
      "opgeslagen"}},
    {{"Összes Shape kiolvasása a vezérlőből és mentése merevlemezre",
      "All Shapes read from controller and save to hardisk",
      "Alle Shapes vom Controller lesen und auf Festplatte speichern", "",
      "Alle shapes uit de controller lezen en op de harde schijf opslaan"}},
    {{"Összes program kiolvasása a vezérlőből és mentése merevlemezre",
      "All Program read from controller and save to hardisk",
      "Alle Programme vom Controller lesen und auf Festplatte speichern", "",
      "Alle programma's uit de controller lezen en op de harde schijf opslaan"}},
    {{"Összes Sequence kiolvasása a vezérlőből és mentése merevlemezre",
      "All Sequence read from controller and save to hardisk",
      "Alle Sequenzen vom Controller lesen und auf Festplatte speichern", "",
      "Alle sequenties uit de controller lezen en op de harde schijf opslaan"}},
    {{"Összes Preset kiolvasása a vezérlőből és mentése merevlemezre",
      "All Presets read from controller and save to hardisk",
      "Alle Presets vom Controller lesen und auf Festplatte speichern", "",
      "Alle presets uit de controller lezen en op de harde schijf opslaan"}},
    {{"Összes felvétel kiolvasása a vezérlőből és mentése merevlemezre",
      "All Records read from controller and save to hardisk",
      "Alle Aufnahmen vom Controller lesen und auf Festplatte speichern", "",
      "Alle opnames uit de controller lezen en op de harde schijf opslaan"}},
    {{"A kiválasztott egység adatai merevlemezre mentődnek",
      "Selected unit data will save to hard disk",
      "Die ausgewählte Einheit wird auf Festplatte gespeichert", "",
      "De geselecteerde eenheid wordt op de harde schijf opgeslagen"}},
    {{"A kiválasztott Shape kiolvasása a vezérlőből és mentése merevlemezre",
      "Selected Shape read from controller and save to hardisk",
      "Ausgewähltes Shape vom Controller lesen und auf Festplatte speichern", "",
      "Geselecteerde shape uit de controller lezen en op de harde schijf opslaan"}},
    {{"A kiválasztott program kiolvasása a vezérlőből és mentése merevlemezre",
      "Selected Program read from controller and save to hardisk",
      "Ausgewähltes Programm vom Controller lesen und auf Festplatte speichern", "",
      "Geselecteerd programma uit de controller lezen en op de harde schijf opslaan"}},
    {{"A kiválasztott Sequence kiolvasása a vezérlőből és mentése merevlemezre",
      "Selected Sequence read from controller and save to hardisk",
      "Ausgewählte Sequenz vom Controller lesen und auf Festplatte speichern", "",
      "Geselecteerde sequentie uit de controller lezen en op de harde schijf opslaan"}},
    {{"A kiválasztott Preset kiolvasása a vezérlőből és mentése merevlemezre",
      "Selected Preset read from controller and save to hardisk",
      "Ausgewähltes Preset vom Controller lesen und auf Festplatte speichern", "",
      "Geselecteerde preset uit de controller lezen en op de harde schijf opslaan"}},
    {{"A kiválasztott felvétel kiolvasása a vezérlőből és mentése merevlemezre",
      "Selected Record read from controller and save to hardisk",
      "Ausgewählte Aufnahme vom Controller lesen und auf Festplatte speichern", "",
      "Geselecteerde opname uit de controller lezen en op de harde schijf opslaan"}},
    {{"Nincs telepített egység a könyvtárban, másolás nem lehetséges!",
      "There is no installed unit in the library, copy not possible!",
      "Keine installierte Einheit in der Bibliothek, Kopieren nicht möglich!", "",
      "Er is geen geïnstalleerde eenheid in de bibliotheek, copiëren niet mogelijk!"}},
    {{"Nincs Shape a vezérlőben, másolás nem lehetséges!",
      "There is no Shape in the controller, copy not possible!",
      "Kein Shape im Controller, Kopieren nicht möglich!", "",
      "Er is geen shape in de controller, copiëren niet mogelijk!"}},
    {{"Nincs program a vezérlőben, másolás nem lehetséges!",
      "There is no Program in the controller, copy not possible!",
      "Kein Programm im Controller, Kopieren nicht möglich!", "",
      "Er is geen programma in de controller, copiëren niet mogelijk!"}},
    {{"Nincs Sequence a vezérlőben, másolás nem lehetséges!",
      "There is no Sequence in the controller, copy not possible!",
      "Keine Sequenz im Controller, Kopieren nicht möglich!", "",
      "Er is geen sequentie in de controller, copiëren niet mogelijk!"}},
    {{"Nincs Preset a vezérlőben, másolás nem lehetséges!",
      "There is no Preset in the controller, copy not possible!",
      "Kein Preset im Controller, Kopieren nicht möglich!", "",
      "Er is geen preset in de controller, copiëren niet mogelijk!"}},
    {{"Nincs felvétel a vezérlőben, másolás nem lehetséges!",
      "There is no Record in the controller, copy not possible!",
      "Keine Aufnahme im Controller, Kopieren nicht möglich!", "",
      "Er is geen opname in de controller, copiëren niet mogelijk!"}},
    {{"Az adatok a kiválasztott útvonalra, a kiválasztott fájlnéven mentődnek",
      "The data will save on the selected patch and slected file name",
      "Die Daten werden im ausgewählten Pfad unter dem ausgewählten Filename gespeichert", "",
      "De data wordt opgeslagen in het geselecteerde pad onder de geselecteerde bestandsnaam"}},
    {{"A megjegyzés segíthet a fájl azonosításában, amikor megnyitja",
      "The comment could help if you open the file to identify it",
      "Der Kommentar hilft beim Öffnen, das File zu erkennen", "",
      "De opmerking kan helpen om het bestand te herkennen wanneer u het opent"}},
    {{"Ellenőrizze az adatokat, ha mindent rendben talál, nyomja meg a Mentés gombot",
      "Check the data, if you find all ok, press the Save button",
      "Kontrollieren Sie die Daten, wenn alles in Ordnung ist, drücken Sie die Speichern Taste", "",
      "Controleer de data, als alles in orde is, druk op de Opslaan knop"}},
    // 142-148: item lists
    {{"Csoport", "Group", "Gruppe", "", "Groep"}},
    {{"Esemény", "Event", "Begebenheit", "", "Gebeurtenis"}},
    {{"Egység könyvtár", "Projector Library", "Projektor Bibliothek", "", "Projectorbibliotheek"}},
    {{"Sz.", "Nr.", "Nr.", "", "Nr."}},
    kNameEntry,
    {{"Scene sz.", "Scene nr.", "Scene Nr.", "", "Scene nr."}},
    {{"Összes másolása", "Copy all", "Alle kopieren", "", "Alles copiëren"}},
    // 149-157: small dialogs
    {{"Info", "Info", "Info", "Info", "Info"}},
    {{"Kompatibilis eszközök, és funkciók:", "Compatible devices and their functions:",
      "Kompatible Apparat und seine Funktionen:", "", "Compatibele apparaten en hun functies:"}},
    {{"Kapcsolatmegszakítás", "Contact abort", "Kontakt abbruch", "", "Verbinding verbreken"}},
    {{"Kapcsolat jelenleg aktív!", "Contact currently active!", "Kontakt derzeit aktiv!", "",
      "Verbinding momenteel actief!"}},
    {{"Megszakítja a kapcsolatot?", "Abort connection?", "Abbruch Kontakt?", "",
      "Verbreken verbinding?"}},
    {{"Figyelem", "Warning", "Achtung", "", "Opgepast"}},
    {{"Kommunikációs beállítások", "Communication setup", "Kommunikation Einstellungen", "",
      "Communicatie instellingen"}},
    {{"Port", "Port", "Port", "", "Poort"}},
    {{"Sebesség", "Speed", "Geschwindigkeit", "", "Snelheid"}},
    // 158-166: download window of the unit-library controllers
    {{"Adatletöltés", "Data download", "Daten Download", "", "Data download"}},
    {{"Adatmentés", "Saving data", "Daten speichern", "", "Data opslaan"}},
    {{"Adatletöltés folyamatban!", "Data downloading in progress!", "Daten Download läuft!", "",
      "Bezig met data te downloaden!"}},
    {{"Adatmentés folyamatban!", "Data saving in progress!", "Daten werden gespeichert!", "",
      "Bezig met data op te slaan!"}},
    {{"A letöltés kész!", "Download ready!", "Download fertig!", "", "Download klaar!"}},
    {{"Nincs több szabad hely az eszközben, új egység letöltése előtt előbb törölni kell egyet!",
      "No more free place in the device, first one must be deleted before downolad new unit data!",
      "Kein freier Platz mehr im Apparat, vor dem Download einer neuen Einheit muss zuerst eine "
      "gelöscht werden!",
      "",
      "Geen vrije plaats meer in het apparaat, eerst moet er één gewist worden voor een nieuwe "
      "eenheid gedownload kan worden!"}},
    {{"Nincs több szabad effektnév az eszközben, új egység letöltése előtt előbb törölni kell egy "
      "egységet!",
      "No more free effect name in the device, first one must be one Projector deleted before "
      "downolad new unit data!",
      "Kein freier Effektname mehr im Apparat, vor dem Download einer neuen Einheit muss zuerst ein "
      "Projektor gelöscht werden!",
      "",
      "Geen vrije effectnaam meer in het apparaat, eerst moet er een projector gewist worden voor "
      "een nieuwe eenheid gedownload kan worden!"}},
    {{"Az eszközben már van hasonló nevű egység, a mentés folytatásakor felülíródik!",
      "There is an existing Projector with similar name in the device, if continuous saving, it "
      "will be overwritten!",
      "Im Apparat gibt es schon einen Projektor mit ähnlichem Namen, beim Weiterspeichern wird er "
      "überschrieben!",
      "",
      "Er bestaat al een projector met een gelijkaardige naam in het apparaat, als u verdergaat "
      "wordt die overschreven!"}},
    {{"Az eszközben nincs hasonló nevű egység, és van szabad hely az új egység számára!",
      "There isn't an existing Projector with similar name in the device, and there is free palce "
      "for new Projector!",
      "Im Apparat gibt es keinen Projektor mit ähnlichem Namen, und es gibt freien Platz für den "
      "neuen Projektor!",
      "",
      "Er bestaat geen projector met een gelijkaardige naam in het apparaat, en er is een vrije "
      "plaats voor de nieuwe projector!"}},
    // 167-169: tools menu
    {{"Eszközök", "Tools", "Zeuge", "Tools", "Tools"}},
    {{"Projector Installáció készítő", "Projector Install maker", "Projector Installation ",
      "Projector Install maker", "Projector Install Ersteller"}},
    {{"Esemény szerkesztő", "Event editor", "Begebenheit konstrukter", "", ""}},
    // 170-209: event editor
    {{"Megnyitás", "Open", "Öffnen", "", "Openen"}},
    {{"Szerkesztés", "Edit", "Bearbeiten", "", "Bewerken"}},
    {{"Egység", "Unit", "Einheit", "", "Eenheid"}},
    {{"Idő program", "Time program", "Zeitprogramm", "", "Tijdprogramma"}},
    {{"Napi program", "Day program", "Tagesprogramm", "", "Dagprogramma"}},
    {{"Heti program", "Week program", "Wochenprogramm", "", "Weekprogramma"}},
    {{"Havi program", "Month program", "Monatsprogramm", "", "Maandprogramma"}},
    {{"Speciál program", "Special program", "Spezialprogramm", "", "Speciaal programma"}},
    {{"Fájl megnyitása", "File open", "File öffnen", "", "Bestand openen"}},
    {{"A kiválasztott fájl nem ehhez a termékhez készült", "Selected file not for actual product",
      "Das ausgewählte File ist nicht für dieses Produkt", "",
      "Het geselecteerde bestand is niet voor dit product"}},
    {{"Fájl mentése", "File save", "File speichern", "", "Bestand opslaan"}},
    {{"Csatornák száma", "Channel count", "Kanalanzahl", "", "Aantal kanalen"}},
    {{"Csatornák neve", "Channels name", "Kanalnamen", "", "Kanaalnamen"}},
    {{"Speciális", "Special", "Spezial", "", "Speciaal"}},
    {{"Be", "On", "Ein", "", "Aan"}},
    {{"Ki", "Off", "Aus", "", "Uit"}},
    {{"Scene kiválasztása", "Select scene", "Scene auswählen", "", "Scene selecteren"}},
    {{"Összes csatorna módosítása", "Modify all channels", "Alle Kanäle ändern", "",
      "Alle kanalen wijzigen"}},
    {{"Sequence kiválasztása", "Select sequence", "Sequenz auswählen", "", "Sequentie selecteren"}},
    {{"Adatok", "Data", "Daten", "", "Data"}},
    {{"Lépésidő", "Step time", "Schrittzeit", "", "Staptijd"}},
    {{"Perc", "Min", "Min", "", "Min"}},
    {{"Mp", "Sec", "Sek", "", "Sec"}},
    {{"Felülírás", "Overwrite", "Überschreiben", "", "Overschrijven"}},
    {{"Lépések", "Steps", "Schritte", "", "Stappen"}},
    {{"Lépés", "Step", "Schritt", "", "Stap"}},
    {{"Sequence lépései", "Sequence steps", "Sequenz Schritte", "", "Sequentiestappen"}},
    {{"A kiválasztott Sequence futtatása (1mp/lépés)", "Running the selected sequence (1s/step)",
      "Ausgewählte Sequenz läuft (1s/Schritt)", "", "Geselecteerde sequentie afspelen (1s/stap)"}},
    {{"Idő program kiválasztása", "Select time program", "Zeitprogramm auswählen", "",
      "Tijdprogramma selecteren"}},
    kNameEntry,
    {{"Időpont", "Timepoint", "Zeitpunkt", "", "Tijdstip"}},
    {{"óra", "hour", "Stunde", "", "uur"}},
    {{"Esemény neve", "Name of event", "Name der Begebenheit", "", "Naam van de gebeurtenis"}},
    {{"Napi program kiválasztása", "Select day program", "Tagesprogramm auswählen", "",
      "Dagprogramma selecteren"}},
    {{"Heti program kiválasztása", "Select week program", "Wochenprogramm auswählen", "",
      "Weekprogramma selecteren"}},
    {{"Havi program kiválasztása", "Select month program", "Monatsprogramm auswählen", "",
      "Maandprogramma selecteren"}},
    {{"Speciál program kiválasztása", "Select spec program", "Spezialprogramm auswählen", "",
      "Speciaal programma selecteren"}},
    {{"Hónap", "Month", "Monat", "", "Maand"}},
    {{"Nap", "Day", "Tag", "", "Dag"}},
    {{"Új", "New", "Neu", "", "Nieuw"}},
};

// A missing or extra row would shift every later text onto the wrong enumerator.
static_assert(std::size(kEntries) == kMainTextCount);

} // namespace

// Hands out a view of the table, not a copy. The array is constant and has static storage, so the
// span stays valid for the whole run and may be read from several threads at once. The row count
// is part of the return type, so callers know it at compile time.
std::span<const TextEntry, kMainTextCount> mainTextTable() {
    // A span of fixed extent requires the count passed to equal that extent; the assertion on the
    // number of rows guarantees that so many entries really exist behind the pointer.
    return std::span<const TextEntry, kMainTextCount>(kEntries, kMainTextCount);
}

} // namespace ctl
