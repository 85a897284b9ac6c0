// The strings of the tool's own messages, one row per MessageText entry in enum order.
// Each row is written Hungarian, English, German, Dutch; the French column holds the
// English string (no French translation exists for these messages), except in the rows
// written with all five (row5): the texts a window shows of its own, such as the line
// log's and the reasons the copy wizard gives for a refused file.
#include "core/common/MessageTexts.h"

#include <atomic>
#include <iterator>

namespace ctl {
namespace {

// Builds a table row from four strings and uses the English one twice. As the French column is
// therefore filled, shownText finds a string there and has no need of its own fallback to English.
// All parameters have the same type, so the compiler notices a missing string but not two
// languages in the wrong order. The views point at string literals, which live as long as the
// program, so a row owns no memory and can be built at compile time.
constexpr TextEntry row(std::string_view hungarian, std::string_view english, std::string_view german,
                        std::string_view dutch) {
    // The columns are Hungarian, English, German, French, Dutch, counted from 0, so english goes
    // to columns 1 and 3 and dutch, the fourth parameter, to column 4. This order has to agree
    // with languageColumn, by which entryText picks the string. For the row with "Verify", a
    // French reader gets "Verify" from column 3 and a Dutch reader "Controleren" from column 4.
    return TextEntry{{hungarian, english, german, english, dutch}};
}

// A row with its French string, for the texts a window shows.
constexpr TextEntry row5(std::string_view hungarian, std::string_view english, std::string_view german,
                         std::string_view french, std::string_view dutch) {
    // Here the parameters already stand in column order and go through unchanged. The fourth one
    // is French, whereas the fourth one of row is Dutch: to give a row its French string, change
    // row to row5 and put the new string before the Dutch one. Appending it at the end would show
    // Dutch to French readers and French to Dutch readers, and it would still compile.
    return TextEntry{{hungarian, english, german, french, dutch}};
}

// textEntry uses the enumerator's value as the index here, so a new message goes to the same
// position in both lists. The size check after the table catches a wrong count, but not two rows
// that changed places. The numbers in %1 to %4 name arguments, not places in the sentence, so a
// translation may reorder them: the Hungarian row about a missing byte uses %3 before %2. Rows
// that start in lower case are mostly pieces to be put into another row's placeholder, so their
// closing punctuation has to suit the sentence around them.
constexpr TextEntry kEntries[] = {
    // Port names and local serial devices
    row("Ismeretlen portnév: '%1'. Használja a COM1, COM2 nevet, egy eszköz elérési útját (például "
        "/dev/ttyUSB0), az rfc2217://gép:port vagy a sim:<modell> alakot (például sim:digi32u)",
        "Unknown port name '%1': use COM1, COM2, a device path such as /dev/ttyUSB0, rfc2217://host:port "
        "or sim:<model> (e.g. sim:digi32u)",
        "Unbekannter Portname '%1': verwenden Sie COM1, COM2, einen Gerätepfad wie /dev/ttyUSB0, "
        "rfc2217://Host:Port oder sim:<Modell> (z. B. sim:digi32u)",
        "Onbekende poortnaam '%1': gebruik COM1, COM2, een apparaatpad zoals /dev/ttyUSB0, "
        "rfc2217://host:poort of sim:<model> (bijv. sim:digi32u)"),
    row("Ismeretlen portnév: '%1'. Használja a COM1 … COM256 nevet, az rfc2217://gép:port vagy a "
        "sim:<modell> alakot (például sim:digi32u)",
        "Unknown port name '%1': use COM1 to COM256, rfc2217://host:port or sim:<model> (e.g. sim:digi32u)",
        "Unbekannter Portname '%1': verwenden Sie COM1 bis COM256, rfc2217://Host:Port oder sim:<Modell> "
        "(z. B. sim:digi32u)",
        "Onbekende poortnaam '%1': gebruik COM1 tot COM256, rfc2217://host:poort of sim:<model> (bijv. "
        "sim:digi32u)"),
    row("%1 port: %2", "Port %1: %2", "Port %1: %2", "Poort %1: %2"),
    row("A(z) %1 soros port nem létezik (be van dugva az átalakító?). %2",
        "The serial port %1 does not exist (is the adapter plugged in?). %2",
        "Die serielle Schnittstelle %1 existiert nicht (ist der Adapter eingesteckt?). %2",
        "De seriële poort %1 bestaat niet (is de adapter aangesloten?). %2"),
    row("A(z) %1 soros port nem létezik (be van dugva az átalakító? Az Eszközkezelő „Portok (COM és LPT)” "
        "csoportja mutatja az átalakító COM-számát). %2",
        "The serial port %1 does not exist (is the adapter plugged in? Device Manager shows the adapter's COM "
        "number under Ports (COM & LPT)). %2",
        "Die serielle Schnittstelle %1 existiert nicht (ist der Adapter eingesteckt? Der Geräte-Manager "
        "zeigt die COM-Nummer des Adapters unter Anschlüsse (COM & LPT)). %2",
        "De seriële poort %1 bestaat niet (is de adapter aangesloten? Apparaatbeheer toont het COM-nummer "
        "van de adapter onder Poorten (COM & LPT)). %2"),
    row("Nincs jogosultság a(z) %1 megnyitásához: vegye fel a felhasználót a dialout csoportba (sudo "
        "usermod -aG dialout $USER), majd jelentkezzen ki és be újra",
        "No permission to open %1: add your user to the dialout group (sudo usermod -aG dialout $USER), "
        "then log out and in again",
        "Keine Berechtigung, %1 zu öffnen: fügen Sie Ihren Benutzer der Gruppe dialout hinzu (sudo "
        "usermod -aG dialout $USER), dann ab- und wieder anmelden",
        "Geen toestemming om %1 te openen: voeg uw gebruiker toe aan de groep dialout (sudo usermod -aG "
        "dialout $USER), meld u daarna af en weer aan"),
    row("A(z) %1 soros portot egy másik program használja", "The serial port %1 is in use by another program",
        "Die serielle Schnittstelle %1 wird von einem anderen Programm benutzt",
        "De seriële poort %1 wordt door een ander programma gebruikt"),
    row("A(z) %1 soros port nem nyitható meg: %2", "Cannot open the serial port %1: %2",
        "Die serielle Schnittstelle %1 kann nicht geöffnet werden: %2",
        "De seriële poort %1 kan niet geopend worden: %2"),
    row("%1 nem soros port", "%1 is not a serial port", "%1 ist keine serielle Schnittstelle",
        "%1 is geen seriële poort"),
    row("%1 nem nyitható meg: nincs csővezeték az olvasó szálhoz", "Cannot open %1: no pipe for the reader thread",
        "%1 kann nicht geöffnet werden: keine Pipe für den Lese-Thread",
        "%1 kan niet geopend worden: geen pipe voor de leesthread"),
    row("%1 beállításai nem olvashatók: %2", "Cannot read the settings of %1: %2",
        "Die Einstellungen von %1 können nicht gelesen werden: %2",
        "De instellingen van %1 kunnen niet gelezen worden: %2"),
    row("A(z) %1 baud sebesség nem támogatott", "The baud rate %1 is not supported",
        "Die Baudrate %1 wird nicht unterstützt", "De baudrate %1 wordt niet ondersteund"),
    row("A(z) %1 baud sebesség érvénytelen", "Baud rate %1 is not valid", "Die Baudrate %1 ist ungültig",
        "Baudrate %1 is ongeldig"),
    row("%1 nem állítható be: %2", "Cannot set up %1: %2", "%1 kann nicht eingerichtet werden: %2",
        "%1 kan niet ingesteld worden: %2"),
    row("A(z) %1 soros átalakító nem támogatja a mark/space paritást (CMSPAR), amelyet a vezérlők "
        "igényelnek; használjon másik átalakítót (az FTDI és a legtöbb PL2303 átalakító támogatja)",
        "The serial adapter at %1 does not support mark/space parity (CMSPAR), which the controllers need; "
        "use another adapter (FTDI and most PL2303 adapters support it)",
        "Der serielle Adapter an %1 unterstützt keine Mark/Space-Parität (CMSPAR), die die Controller "
        "brauchen; verwenden Sie einen anderen Adapter (FTDI und die meisten PL2303-Adapter können es)",
        "De seriële adapter op %1 ondersteunt geen mark/space-pariteit (CMSPAR), die de controllers nodig "
        "hebben; gebruik een andere adapter (FTDI en de meeste PL2303-adapters ondersteunen het)"),
    row("A(z) %1 soros átalakító illesztőprogramja nem támogatja a mark/space paritást, amelyet a vezérlők "
        "igényelnek; használjon másik átalakítót (az FTDI és a legtöbb PL2303 átalakító támogatja)",
        "The driver of the serial adapter at %1 does not support mark/space parity, which the controllers "
        "need; use another adapter (FTDI and most PL2303 adapters support it)",
        "Der Treiber des seriellen Adapters an %1 unterstützt keine Mark/Space-Parität, die die Controller "
        "brauchen; verwenden Sie einen anderen Adapter (FTDI und die meisten PL2303-Adapter können es)",
        "Het stuurprogramma van de seriële adapter op %1 ondersteunt geen mark/space-pariteit, die de "
        "controllers nodig hebben; gebruik een andere adapter (FTDI en de meeste PL2303-adapters "
        "ondersteunen het)"),
    row("a(z) %1 soros eszköz nem válaszol többé (kihúzták?)", "the serial device %1 stopped responding (unplugged?)",
        "das serielle Gerät %1 antwortet nicht mehr (ausgesteckt?)",
        "het seriële apparaat %1 reageert niet meer (losgekoppeld?)"),
    row("a(z) %1 soros eszközre nem lehet írni (kihúzták?)", "cannot write to the serial device %1 (unplugged?)",
        "auf das serielle Gerät %1 kann nicht geschrieben werden (ausgesteckt?)",
        "kan niet schrijven naar het seriële apparaat %1 (losgekoppeld?)"),
    row("a(z) %1 soros eszköz eltűnt (kihúzták?)", "the serial device %1 disappeared (unplugged?)",
        "das serielle Gerät %1 ist verschwunden (ausgesteckt?)",
        "het seriële apparaat %1 is verdwenen (losgekoppeld?)"),
    row("Megszakadt a vonal (%1): %2.", "Lost the line on %1: %2.", "Die Leitung an %1 ist verloren: %2.",
        "De verbinding op %1 is verbroken: %2."),
    row("a vezérlő vonala megszakadt", "the line to the controller was dropped",
        "die Leitung zum Controller wurde unterbrochen", "de lijn naar de controller werd onderbroken"),
    row("A `controller-cli ports` parancs kiírja a meglévő portokat.", "`controller-cli ports` lists the ports present.",
        "`controller-cli ports` listet die vorhandenen Schnittstellen auf.",
        "`controller-cli ports` toont de aanwezige poorten."),
    row("A portot a Beállítás › Kapcsolat... menüpontban választhatja ki.",
        "Choose the port in Setup › Contact...",
        "Die Schnittstelle wählen Sie unter Einstellung › Kontakt... aus.",
        "Kies de poort in Setup › Contact..."),

    // Network serial servers (RFC 2217)
    row("A(z) %1 gép nem található: %2", "Cannot find the host %1: %2", "Der Host %1 wurde nicht gefunden: %2",
        "De host %1 is niet gevonden: %2"),
    row("'%1' nem gép:port alakú cím", "'%1' is not an address of the form host:port",
        "'%1' ist keine Adresse der Form Host:Port", "'%1' is geen adres van de vorm host:poort"),
    row("'%1' ('%2') nem TCP portszám (0 és 65535 között)", "'%1' in '%2' is not a TCP port number (0 to 65535)",
        "'%1' in '%2' ist keine TCP-Portnummer (0 bis 65535)", "'%1' in '%2' is geen TCP-poortnummer (0 tot 65535)"),
    row("Nem lehet csatlakozni ehhez: %1: %2", "Cannot connect to %1: %2", "Keine Verbindung zu %1 möglich: %2",
        "Kan geen verbinding maken met %1: %2"),
    row("Nem lehet figyelni ezen: %1: %2", "Cannot listen on %1: %2", "Kann nicht auf %1 lauschen: %2",
        "Kan niet luisteren op %1: %2"),
    row("%1 (be van kapcsolva a soros szerver, és helyes a gép és a port?)",
        "%1 (is the serial server on, and are host and port right?)",
        "%1 (ist der serielle Server eingeschaltet, und stimmen Host und Port?)",
        "%1 (staat de seriële server aan, en kloppen host en poort?)"),
    row("A kapcsolat (%1) a beállítás közben bezárult", "The connection to %1 closed during set-up",
        "Die Verbindung zu %1 wurde während der Einrichtung geschlossen",
        "De verbinding met %1 werd tijdens het instellen gesloten"),
    row("A kapcsolat (%1) a beállítás közben bezárult; a szerver üzenete: \"%2\"",
        "The connection to %1 closed during set-up; the server said: \"%2\"",
        "Die Verbindung zu %1 wurde während der Einrichtung geschlossen; der Server meldete: \"%2\"",
        "De verbinding met %1 werd tijdens het instellen gesloten; de server meldde: \"%2\""),
    row("%1 nem kínál soros port vezérlést (az RFC 2217 COM-PORT-OPTION elutasítva)",
        "%1 does not offer serial port control (RFC 2217 COM-PORT-OPTION refused)",
        "%1 bietet keine Steuerung der seriellen Schnittstelle (RFC 2217 COM-PORT-OPTION abgelehnt)",
        "%1 biedt geen besturing van de seriële poort (RFC 2217 COM-PORT-OPTION geweigerd)"),
    row("%1 nem válaszolt az RFC 2217 beállításra %2 ms alatt", "%1 did not answer the RFC 2217 set-up within %2 ms",
        "%1 hat auf die RFC-2217-Einrichtung nicht innerhalb von %2 ms geantwortet",
        "%1 heeft niet binnen %2 ms op de RFC 2217-instelling geantwoord"),
    row("%1 nem nyugtázta a paritás váltását", "%1 did not acknowledge a parity change",
        "%1 hat eine Paritätsänderung nicht bestätigt", "%1 heeft een pariteitswijziging niet bevestigd"),
    row("megszakadt a kapcsolat (%1)", "the connection to %1 was lost", "die Verbindung zu %1 ging verloren",
        "de verbinding met %1 is verloren gegaan"),
    row("a szerver bezárta a kapcsolatot (%1)", "the server closed the connection to %1",
        "der Server hat die Verbindung zu %1 geschlossen", "de server heeft de verbinding met %1 gesloten"),
    row("a kapcsolat (%1) hibával megszakadt: %2", "the connection to %1 failed: %2",
        "die Verbindung zu %1 ist fehlgeschlagen: %2", "de verbinding met %1 is mislukt: %2"),
    row("%1 nem nyitható meg: elfogytak a fájlleírók", "Cannot open %1: no file descriptors left",
        "%1 kann nicht geöffnet werden: keine Dateideskriptoren mehr frei",
        "%1 kan niet geopend worden: geen bestandsdescriptors meer vrij"),
    row("%1 több mint %2 bájtot tart vissza nyugtázatlanul", "%1 holds back more than %2 bytes unacknowledged",
        "%1 hält mehr als %2 Bytes unbestätigt zurück", "%1 houdt meer dan %2 bytes onbevestigd vast"),
    row("%1 megírt bájt nem hagyta el a programot", "%1 bytes written had not left the program",
        "%1 geschriebene Bytes hatten das Programm nicht verlassen",
        "%1 geschreven bytes hadden het programma niet verlaten"),
    row("%1 nem olvassa, amit küldenek neki", "%1 does not read what is sent to it",
        "%1 liest nicht, was ihm gesendet wird", "%1 leest niet wat er naartoe gestuurd wordt"),
    row("A kapcsolódás ehhez: %1 megszakítva", "The connection to %1 was cancelled",
        "Die Verbindung zu %1 wurde abgebrochen", "De verbinding met %1 werd geannuleerd"),
    row("Kapcsolódás ehhez: %1...", "Connecting to %1...", "Verbindung zu %1...", "Verbinden met %1..."),

    // The link to the controller
    row("Nincs kiválasztott soros port.", "No serial port is selected.", "Keine serielle Schnittstelle gewählt.",
        "Er is geen seriële poort gekozen."),
    row("a port", "the port", "die Schnittstelle", "de poort"),
    row("A vezérlő (%1) az azonosítás közben nem válaszol többé.",
        "The controller on %1 stopped answering during identification.",
        "Der Controller an %1 antwortet während der Identifikation nicht mehr.",
        "De controller op %1 antwoordt niet meer tijdens de identificatie."),
    row("A vezérlő (%1) nem erősítette meg a kapcsolat bontását; a port bezárva.",
        "The controller on %1 did not confirm the disconnect; the port was closed.",
        "Der Controller an %1 hat den Kontaktabbruch nicht bestätigt; die Schnittstelle wurde geschlossen.",
        "De controller op %1 heeft het verbreken van de verbinding niet bevestigd; de poort is gesloten."),
    row("A vezérlő (%1) %2 ideje nem ad kézfogást; az olvasás leállt.",
        "The controller on %1 gave no handshake for %2; the read was stopped.",
        "Der Controller an %1 hat %2 lang keinen Handshake gegeben; das Lesen wurde abgebrochen.",
        "De controller op %1 gaf %2 lang geen handshake; het lezen is gestopt."),
    row("A vezérlő (%1) nem küldte el a(z) %3 címen kezdődő szakasz %2. bájtját; az olvasás leállt.",
        "The controller on %1 did not answer byte %2 of the phase at address %3; the read was stopped.",
        "Der Controller an %1 hat Byte %2 des Abschnitts an Adresse %3 nicht geliefert; das Lesen wurde abgebrochen.",
        "De controller op %1 heeft byte %2 van de fase op adres %3 niet geleverd; het lezen is gestopt."),
    row("A vezérlő olvasása nem fejeződött be.", "The read from the controller did not finish.",
        "Das Lesen aus dem Controller wurde nicht beendet.", "Het lezen uit de controller is niet voltooid."),
    row("A vezérlő nem fejezte be az újraindulást a betöltőjébe.",
        "The controller did not complete the restart into its loader.",
        "Der Controller hat den Neustart in seinen Lader nicht abgeschlossen.",
        "De controller heeft de herstart in zijn lader niet voltooid."),
    row("A vezérlő nem válaszol többé.", "The controller stopped answering.", "Der Controller antwortet nicht mehr.",
        "De controller antwoordt niet meer."),

    // Verify after a copy
    row("Ellenőrzés", "Verify", "Prüfen", "Controleren"),
    row("Az ellenőrzés eltérést talált: %1 (írva %2, visszaolvasva %3). Az adatmásolás sikertelen!",
        "Verify found a difference at %1 (written %2, read back %3). The data copy failed!",
        "Die Prüfung fand einen Unterschied bei %1 (geschrieben %2, zurückgelesen %3). Die Datenkopie ist fehlgeschlagen!",
        "De controle vond een verschil op %1 (geschreven %2, teruggelezen %3). Het kopiëren van de data is mislukt!"),
    row("Az ellenőrzést megszakították: a másolt adat nincs ellenőrizve.",
        "The verify was cancelled: the copied data is not verified.",
        "Die Prüfung wurde abgebrochen: die kopierten Daten sind nicht geprüft.",
        "De controle werd geannuleerd: de gekopieerde data is niet gecontroleerd."),

    // Files
    row("\"%1\", %2. bájt: %3", "\"%1\" at offset %2: %3", "\"%1\" an Position %2: %3", "\"%1\" op positie %2: %3"),
    row("A(z) \"%1\" fájl nem olvasható: %2", "Cannot read the file \"%1\": %2",
        "Die Datei \"%1\" kann nicht gelesen werden: %2", "Het bestand \"%1\" kan niet gelezen worden: %2"),
    row("A(z) \"%1\" fájl nem írható: %2", "Cannot write the file \"%1\": %2",
        "Die Datei \"%1\" kann nicht geschrieben werden: %2", "Het bestand \"%1\" kan niet geschreven worden: %2"),
    row("hosszabb %1 MiB-nál, túl hosszú egy beállításfájlhoz", "it is longer than %1 MiB, too long for a settings file",
        "sie ist länger als %1 MiB, zu lang für eine Einstellungsdatei",
        "het is langer dan %1 MiB, te lang voor een instellingenbestand"),
    row("bináris adatot tartalmaz (%1 bájt a(z) %2. helyen), nem beállításszöveget",
        "it holds binary data (a byte %1 at offset %2), not settings text",
        "sie enthält Binärdaten (ein Byte %1 an Position %2), keinen Einstellungstext",
        "het bevat binaire gegevens (een byte %1 op positie %2), geen instellingentekst"),

    // The file reader and writer
    row("A(z) \"%1\" nem nyitható meg: %2.", "Cannot open \"%1\": %2.", "\"%1\" kann nicht geöffnet werden: %2.",
        "\"%1\" kan niet geopend worden: %2."),
    row("A(z) \"%1\" nem olvasható: %2.", "Cannot read \"%1\": %2.", "\"%1\" kann nicht gelesen werden: %2.",
        "\"%1\" kan niet gelezen worden: %2."),
    row("A(z) \"%1\" nem menthető: %2.", "Cannot save \"%1\": %2.", "\"%1\" kann nicht gespeichert werden: %2.",
        "\"%1\" kan niet opgeslagen worden: %2."),
    row("ez egy mappa, nem fájl", "it is a folder, not a file", "es ist ein Ordner, keine Datei",
        "het is een map, geen bestand"),
    row("ez egy FIFO (nevesített cső), nem közönséges fájl", "it is a FIFO (named pipe), not a regular file",
        "es ist ein FIFO (benannte Pipe), keine gewöhnliche Datei", "het is een FIFO (named pipe), geen gewoon bestand"),
    row("ez egy karakteres eszköz, nem közönséges fájl", "it is a character device, not a regular file",
        "es ist ein zeichenorientiertes Gerät, keine gewöhnliche Datei", "het is een tekenapparaat, geen gewoon bestand"),
    row("ez egy blokkos eszköz, nem közönséges fájl", "it is a block device, not a regular file",
        "es ist ein blockorientiertes Gerät, keine gewöhnliche Datei", "het is een blokapparaat, geen gewoon bestand"),
    row("ez egy socket, nem közönséges fájl", "it is a socket, not a regular file",
        "es ist ein Socket, keine gewöhnliche Datei", "het is een socket, geen gewoon bestand"),
    row("ez nem közönséges fájl", "it is not a regular file", "es ist keine gewöhnliche Datei",
        "het is geen gewoon bestand"),
    row("ez ugyanaz a fájl, mint a(z) \"%1\" bemenet; válasszon másik kimeneti fájlt",
        "it is the same file as the input \"%1\"; choose another output file",
        "es ist dieselbe Datei wie die Eingabe \"%1\"; wählen Sie eine andere Ausgabedatei",
        "het is hetzelfde bestand als de invoer \"%1\"; kies een ander uitvoerbestand"),
    row("ez egy FIFO (nevesített cső), amelyet egy program sem olvas",
        "it is a FIFO (named pipe) that no program reads from",
        "es ist ein FIFO (benannte Pipe), aus dem kein Programm liest",
        "het is een FIFO (named pipe) waaruit geen programma leest"),
    row("%1: a fájl csak olvasható", "%1: the file is read-only", "%1: die Datei ist schreibgeschützt",
        "%1: het bestand is alleen-lezen"),
    row("nem hozható létre ideiglenes fájl a(z) \"%1\" mappában: %2",
        "cannot create a temporary file in the folder \"%1\": %2",
        "im Ordner \"%1\" kann keine temporäre Datei angelegt werden: %2",
        "in de map \"%1\" kan geen tijdelijk bestand gemaakt worden: %2"),
    row("%1; a korábbi fájl változatlan", "%1; any earlier file is unchanged",
        "%1; eine frühere Datei bleibt unverändert", "%1; een eerder bestand blijft ongewijzigd"),
    row("a fájl már le van zárva", "the file is already closed", "die Datei ist bereits geschlossen",
        "het bestand is al gesloten"),
    row("már van ilyen nevű fájl; nem íródik felül", "a file of this name exists; it is not replaced",
        "eine Datei dieses Namens ist vorhanden; sie wird nicht ersetzt",
        "er bestaat al een bestand met deze naam; het wordt niet vervangen"),
    row("közben megjelent egy ilyen nevű fájl; nem íródik felül",
        "a file of this name appeared meanwhile; it is not replaced",
        "inzwischen ist eine Datei dieses Namens entstanden; sie wird nicht ersetzt",
        "intussen is er een bestand met deze naam verschenen; het wordt niet vervangen"),
    row("%1; a teljes adat itt maradt meg: \"%2\"", "%1; the complete data is kept in \"%2\"",
        "%1; die vollständigen Daten sind in \"%2\" erhalten", "%1; de volledige gegevens staan in \"%2\""),
    row("a(z) %1 eszköznév, amelyet a Windows fenntart (kiterjesztéssel is)",
        "%1 is a device name that Windows reserves (also with an extension)",
        "%1 ist ein Gerätename, den Windows reserviert (auch mit einer Endung)",
        "%1 is een apparaatnaam die Windows reserveert (ook met een extensie)"),
    row("a Windows nem enged %1 karaktert fájlnévben (sem < > : \" / \\ | ? *, sem vezérlőkaraktert)",
        "Windows allows no %1 in a file name (none of < > : \" / \\ | ? * nor a control character)",
        "Windows erlaubt kein %1 in einem Dateinamen (keines von < > : \" / \\ | ? * und kein Steuerzeichen)",
        "Windows staat geen %1 toe in een bestandsnaam (geen van < > : \" / \\ | ? * en geen stuurteken)"),
    row("a Windows nem enged pontra vagy szóközre végződő fájlnevet",
        "Windows allows no file name that ends in a dot or a space",
        "Windows erlaubt keinen Dateinamen, der auf einen Punkt oder ein Leerzeichen endet",
        "Windows staat geen bestandsnaam toe die eindigt op een punt of een spatie"),

    // Data files (.bin) and profile layouts
    row("a fájl csak %1 bájt hosszú, ez kevés ehhez: %2 (%3 bájt kell)",
        "the file is only %1 bytes long, too short for %2 (%3 bytes needed)",
        "die Datei ist nur %1 Bytes lang, zu kurz für %2 (%3 Bytes nötig)",
        "het bestand is maar %1 bytes lang, te kort voor %2 (%3 bytes nodig)"),
    row("a megjegyzéssorok száma a 64. bájton", "the comment count at offset 64",
        "die Zahl der Kommentarzeilen an Position 64", "het aantal commentaarregels op positie 64"),
    row("%1. megjegyzéssor (%2 közül)", "comment line %1 of %2", "Kommentarzeile %1 von %2",
        "commentaarregel %1 van %2"),
    row("a fejléc mezői", "the header fields", "die Felder des Kopfes", "de velden van de kop"),
    row("a fejléc", "the header", "den Kopf", "de kop"),
    row("a fajta és az eszköztípus", "the kind and device type", "Art und Gerätetyp", "de soort en het apparaattype"),
    row("a verzió", "the version", "die Version", "de versie"),
    row("a dátum", "the date", "das Datum", "de datum"),
    row("%1 (%2 karakter) túlnyúlik a 320 bájtos fejléc végén",
        "%1 (%2 characters) runs past the end of the 320-byte header",
        "%1 (%2 Zeichen) reicht über das Ende des 320-Byte-Kopfes hinaus",
        "%1 (%2 tekens) loopt voorbij het einde van de kop van 320 bytes"),
    row("a(z) %1 fajta nem ismert adatfajta", "kind %1 is not a known data kind", "Art %1 ist keine bekannte Datenart",
        "soort %1 is geen bekende gegevenssoort"),
    row("a(z) %1 eszköztípusnak nincs vezérlő-memóriaképe", "device type %1 has no controller memory layout",
        "Gerätetyp %1 hat keine Speicheraufteilung eines Controllers",
        "apparaattype %1 heeft geen geheugenindeling van een controller"),
    row("A(z) %1. elem kívül esik az 1..%2 tartományon a(z) %3 fajtánál (%4 család).",
        "Item %1 is outside 1..%2 for kind %3 of the %4 family.",
        "Element %1 liegt außerhalb von 1..%2 für Art %3 der Familie %4.",
        "Element %1 ligt buiten 1..%2 voor soort %3 van de familie %4."),
    row("a(z) %1 fajta nem adatfajtája a(z) %2 családnak (%3 eszköztípus)",
        "kind %1 is not a data kind of the %2 family (device type %3)",
        "Art %1 ist keine Datenart der Familie %2 (Gerätetyp %3)",
        "soort %1 is geen gegevenssoort van de familie %2 (apparaattype %3)"),
    row("a(z) %1 fájl itt véget ér; a(z) %2. bájton levő mező hiányzik",
        "the %1 file ends here; it needs the field at offset %2",
        "die %1-Datei endet hier; sie braucht das Feld an Position %2",
        "het %1-bestand eindigt hier; het veld op positie %2 ontbreekt"),
    row("a(z) %1 fájl itt véget ér; a felépítéshez %2 bájt kell", "the %1 file ends here; the layout needs %2 bytes",
        "die %1-Datei endet hier; der Aufbau braucht %2 Bytes",
        "het %1-bestand eindigt hier; de indeling heeft %2 bytes nodig"),

    // Files the copy into a controller refuses
    row5("„%1” nem másolható: %2", "\"%1\" cannot be copied: %2", "„%1“ kann nicht kopiert werden: %2",
         "« %1 » ne peut pas être copié : %2", "„%1” kan niet gekopieerd worden: %2"),
    row5("a neve nem „bin” vagy „BIN” végződésű.", "its name does not end in \"bin\" or \"BIN\".",
         "sein Name endet nicht auf „bin“ oder „BIN“.", "son nom ne se termine pas par « bin » ou « BIN ».",
         "de naam eindigt niet op „bin” of „BIN”."),
    row5("a neve „%1” végződésű, de csak a „bin” és a „BIN” végződést fogadja el a program; nevezze át "
         "így: „%2”.",
         "its name ends in \"%1\", and only \"bin\" and \"BIN\" are taken; rename it \"%2\".",
         "sein Name endet auf „%1“, angenommen werden aber nur „bin“ und „BIN“; benennen Sie die Datei in "
         "„%2“ um.",
         "son nom se termine par « %1 », mais seuls « bin » et « BIN » sont acceptés ; renommez-le en « %2 ».",
         "de naam eindigt op „%1”, maar alleen „bin” en „BIN” worden aanvaard; hernoem het bestand naar „%2”."),
    row5("nagyobb minden fájlnál, amelyet ez a program másol (legfeljebb %1 MiB).",
         "it is larger than any file this tool copies (at most %1 MiB).",
         "sie ist größer als jede Datei, die dieses Programm kopiert (höchstens %1 MiB).",
         "il est plus grand que tout fichier que ce programme copie (%1 Mio au plus).",
         "het is groter dan elk bestand dat dit programma kopieert (hoogstens %1 MiB)."),
    row5("nem a program fájljainak azonosítójával kezdődik.", "it does not begin with the signature of this tool's files.",
         "sie beginnt nicht mit der Kennung der Dateien dieses Programms.",
         "il ne commence pas par la signature des fichiers de ce programme.",
         "het begint niet met de handtekening van de bestanden van dit programma."),
    row5("rövidebb a fejlécénél.", "it is shorter than its header.", "sie ist kürzer als ihr Kopf.",
         "il est plus court que son en-tête.", "het is korter dan zijn kop."),
    row5("egy 64U-családba tartozó vezérlő összes adatát tartalmazó fájl felülírná a QZ1 0x100000 címtől tárolt "
         "szoftverét.",
         "an all-data file of a 64U-family controller would overwrite the firmware that a QZ1 keeps from address "
         "0x100000.",
         "eine Datei mit allen Daten eines Controllers der 64U-Familie würde die Firmware überschreiben, die ein "
         "QZ1 ab Adresse 0x100000 hält.",
         "un fichier de toutes les données d'un contrôleur de la famille 64U écraserait le micrologiciel qu'un QZ1 "
         "garde à partir de l'adresse 0x100000.",
         "een bestand met alle data van een controller van de 64U-familie zou de firmware overschrijven die een "
         "QZ1 vanaf adres 0x100000 bewaart."),
    row5("a(z) %1 eszköztípusú, %2 fajtájú fájl nem illik a csatlakoztatott vezérlőhöz (%3 eszköztípus).",
         "a file of device type %1 and kind %2 does not suit the connected controller (device type %3).",
         "eine Datei des Gerätetyps %1 und der Art %2 passt nicht zum verbundenen Controller (Gerätetyp %3).",
         "un fichier du type d'appareil %1 et de la sorte %2 ne convient pas au contrôleur connecté (type "
         "d'appareil %3).",
         "een bestand van apparaattype %1 en soort %2 past niet bij de verbonden controller (apparaattype %3)."),
    row5("egyik másolóablak sem fogad %1 eszköztípusú fájlt.", "no copy window takes files of device type %1.",
         "kein Kopierfenster nimmt Dateien des Gerätetyps %1 an.",
         "aucune fenêtre de copie n'accepte les fichiers du type d'appareil %1.",
         "geen kopieervenster neemt bestanden van apparaattype %1 aan."),
    row5("a(z) %1 másolásnak nincs szoftverfrissítési útja a(z) %2 fajtájú képfájlokhoz.",
         "the %1 copy has no firmware path for kind %2 images.",
         "die Kopie für %1 hat keinen Firmware-Weg für Abbilder der Art %2.",
         "la copie %1 n'a pas de chemin de micrologiciel pour les images de sorte %2.",
         "de kopie voor %1 heeft geen firmwareweg voor images van soort %2."),
    row5("a(z) %1 eszköztípusú, %2 fajtájú fájlnak nincs adatfelépítése ezen a vezérlőn.",
         "a file of device type %1 and kind %2 has no payload layout on this controller.",
         "eine Datei des Gerätetyps %1 und der Art %2 hat auf diesem Controller keinen Datenaufbau.",
         "un fichier du type d'appareil %1 et de la sorte %2 n'a pas de disposition de données sur ce "
         "contrôleur.",
         "een bestand van apparaattype %1 en soort %2 heeft op deze controller geen gegevensindeling."),
    row5("a mérete %1 bájt; egy %2 fajtájú fájl pontosan %3 bájtos (320 + %4).",
         "its size is %1 bytes; a kind-%2 file holds exactly %3 (320 + %4).",
         "sie ist %1 Bytes groß; eine Datei der Art %2 hat genau %3 (320 + %4).",
         "sa taille est de %1 octets ; un fichier de sorte %2 en a exactement %3 (320 + %4).",
         "het is %1 bytes groot; een bestand van soort %2 heeft er precies %3 (320 + %4)."),
    row5("A(z) %1 másolásnak nincsenek lépései a(z) %2 fajtájú fájlokhoz; ez a fájl nem másolható a "
         "csatlakoztatott vezérlőbe.",
         "The %1 copy has no steps for files of kind %2; this file cannot be copied to the connected controller.",
         "Die Kopie für %1 hat keine Schritte für Dateien der Art %2; diese Datei kann nicht zum verbundenen "
         "Controller kopiert werden.",
         "La copie %1 n'a pas d'étapes pour les fichiers de sorte %2 ; ce fichier ne peut pas être copié dans le "
         "contrôleur connecté.",
         "De kopie voor %1 heeft geen stappen voor bestanden van soort %2; dit bestand kan niet naar de verbonden "
         "controller gekopieerd worden."),
    row5("a képfájl %1 bájt hosszú, rövidebb a 64 bájtos fejlécénél.",
         "the image is %1 bytes long, shorter than its 64-byte header.",
         "das Abbild ist %1 Bytes lang, kürzer als sein 64-Byte-Kopf.",
         "l'image fait %1 octets, moins que son en-tête de 64 octets.",
         "de image is %1 bytes lang, korter dan zijn kop van 64 bytes."),
    row5("a 33. bájton levő szakaszhossz (%1 bájt) túlnyúlik a képfájl végén (%2 bájt a fejléc után).",
         "the section length at offset 33 (%1 bytes) runs past the end of the image (%2 bytes after the header).",
         "die Abschnittslänge an Position 33 (%1 Bytes) reicht über das Ende des Abbilds hinaus (%2 Bytes nach "
         "dem Kopf).",
         "la longueur de section à la position 33 (%1 octets) dépasse la fin de l'image (%2 octets après "
         "l'en-tête).",
         "de sectielengte op positie 33 (%1 bytes) loopt voorbij het einde van de image (%2 bytes na de kop)."),
    row5("a 33. (2. szakasz: %1) és a 37. (1. szakasz: %2) bájton levő szakaszhosszak túlnyúlnak a képfájl végén "
         "(%3 bájt a fejléc után).",
         "the section lengths at offsets 33 (section 2: %1) and 37 (section 1: %2) run past the end of the image "
         "(%3 bytes after the header).",
         "die Abschnittslängen an den Positionen 33 (Abschnitt 2: %1) und 37 (Abschnitt 1: %2) reichen über das "
         "Ende des Abbilds hinaus (%3 Bytes nach dem Kopf).",
         "les longueurs de section aux positions 33 (section 2 : %1) et 37 (section 1 : %2) dépassent la fin de "
         "l'image (%3 octets après l'en-tête).",
         "de sectielengtes op posities 33 (sectie 2: %1) en 37 (sectie 1: %2) lopen voorbij het einde van de "
         "image (%3 bytes na de kop)."),
    row5("a képfájl 3. szakasza %1 bájt; a vezérlő legfeljebb %2 bájtot tárol (%3).",
         "section 3 of the image is %1 bytes; the controller holds at most %2 (%3).",
         "Abschnitt 3 des Abbilds hat %1 Bytes; der Controller fasst höchstens %2 (%3).",
         "la section 3 de l'image fait %1 octets ; le contrôleur en contient au plus %2 (%3).",
         "sectie 3 van de image is %1 bytes; de controller bevat er hoogstens %2 (%3)."),
    row5("a(z) %1. szakasz (hossza a(z) %2. bájton) túlnyúlik a képfájl végén.",
         "section %1 (length at offset %2) runs past the end of the image.",
         "Abschnitt %1 (Länge an Position %2) reicht über das Ende des Abbilds hinaus.",
         "la section %1 (longueur à la position %2) dépasse la fin de l'image.",
         "sectie %1 (lengte op positie %2) loopt voorbij het einde van de image."),
    row5("egy egyetlen projektort tartalmazó fájl csak 0 eszköztípussal klasszikus felépítésű profil; ennek %1 az "
         "eszköztípusa.",
         "a one-projector file is a classic-layout profile only with device type 0; this one has device type %1.",
         "eine Datei mit einem Projektor ist nur mit Gerätetyp 0 ein Profil im klassischen Aufbau; diese hat "
         "Gerätetyp %1.",
         "un fichier d'un projecteur n'est un profil de disposition classique qu'avec le type d'appareil 0 ; "
         "celui-ci a le type d'appareil %1.",
         "een bestand met één projector is alleen met apparaattype 0 een profiel in de klassieke indeling; dit "
         "heeft apparaattype %1."),
    row5("a profil %1 bájt, túl rövid a(z) %2. bájtig tartó mezőihez.",
         "the profile is %1 bytes, too short for its fields up to offset %2.",
         "das Profil hat %1 Bytes, zu kurz für seine Felder bis Position %2.",
         "le profil fait %1 octets, trop court pour ses champs jusqu'à la position %2.",
         "het profiel is %1 bytes, te kort voor zijn velden tot positie %2."),
    row5("az 529. bájton levő csatornaszám %1 csatornát ad meg; legfeljebb %2 lehetséges.",
         "the channel count at offset 529 says %1 channels; at most %2 are possible.",
         "die Kanalzahl an Position 529 nennt %1 Kanäle; höchstens %2 sind möglich.",
         "le nombre de canaux à la position 529 indique %1 canaux ; %2 au plus sont possibles.",
         "het aantal kanalen op positie 529 zegt %1 kanalen; hoogstens %2 zijn mogelijk."),
    row5("a(z) %1. csatorna előbeállítás-listája túlnyúlik a fájl végén (%2. bájt).",
         "the preset list of channel %1 runs past the end of the file (offset %2).",
         "die Preset-Liste von Kanal %1 reicht über das Ende der Datei hinaus (Position %2).",
         "la liste des préréglages du canal %1 dépasse la fin du fichier (position %2).",
         "de presetlijst van kanaal %1 loopt voorbij het einde van het bestand (positie %2)."),

    // The copy into a controller as its windows show it
    row5("A lista első egységét a vezérlő megtartja, ez nem írható felül: válasszon egy másik egységet, vagy a "
         "„Másolás szabad helyre” gombot.",
         "The controller keeps the first unit of the list: it cannot be overwritten. Choose another unit, or "
         "\"Copy to free Place\".",
         "Die erste Einheit der Liste behält der Controller: sie kann nicht überschrieben werden. Wählen Sie eine "
         "andere Einheit oder „Kopieren auf freien Platz“.",
         "Le contrôleur garde la première unité de la liste : elle ne peut pas être écrasée. Choisissez une autre "
         "unité, ou « Copy to free Place ».",
         "De controller houdt de eerste eenheid van de lijst: die kan niet overschreven worden. Kies een andere "
         "eenheid of „Copiëren naar vrije plaats”."),
    row5("a szoftverfrissítés képfájlja nem olvasható vissza", "a firmware image is not read back",
         "ein Firmware-Abbild wird nicht zurückgelesen", "une image de micrologiciel n'est pas relue",
         "een firmware-image wordt niet teruggelezen"),
    row5("az egységkönyvtáras vezérlőknek nincs parancsa a könyvtáruk visszaolvasására",
         "the unit-library controllers have no command to read their library back",
         "die Controller mit Einheitenbibliothek haben keinen Befehl, ihre Bibliothek zurückzulesen",
         "les contrôleurs à bibliothèque d'unités n'ont pas de commande pour relire leur bibliothèque",
         "de controllers met een eenhedenbibliotheek hebben geen commando om hun bibliotheek terug te lezen"),
    row5("az egységkönyvtár a másolás után átrendezi magát, ami elmozdíthatja a kiírt adatot",
         "the unit library sorts itself after the copy, which may move what was written",
         "die Einheitenbibliothek sortiert sich nach dem Kopieren neu, was das Geschriebene verschieben kann",
         "la bibliothèque d'unités se trie après la copie, ce qui peut déplacer ce qui a été écrit",
         "de eenhedenbibliotheek sorteert zichzelf na het kopiëren, wat het geschrevene kan verplaatsen"),
    row5("Nincs mit ellenőrizni: %1.", "Nothing to verify: %1.", "Nichts zu prüfen: %1.", "Rien à vérifier : %1.",
         "Niets te controleren: %1."),
    row5("Ellenőrzés: minden kiírt bájt ugyanúgy olvasható vissza.",
         "Verify: every byte written was read back the same.",
         "Prüfen: jedes geschriebene Byte wurde gleich zurückgelesen.",
         "Vérification : chaque octet écrit a été relu à l'identique.",
         "Controle: elke geschreven byte werd gelijk teruggelezen."),
    row5("Ez a letöltés nem állítható le: az egységkönyvtárnak nincs parancsa a félbeszakítására.",
         "This download cannot be stopped: the unit library has no command to end it halfway.",
         "Dieser Download kann nicht angehalten werden: die Einheitenbibliothek hat keinen Befehl, ihn mittendrin "
         "zu beenden.",
         "Ce téléchargement ne peut pas être arrêté : la bibliothèque d'unités n'a pas de commande pour "
         "l'interrompre.",
         "Deze download kan niet gestopt worden: de eenhedenbibliotheek heeft geen commando om hem halverwege te "
         "beëindigen."),
    row5("A szoftverfrissítés nem állítható le: a félbehagyott vezérlőnek nem lenne működő szoftvere.",
         "A firmware upgrade cannot be stopped: a controller stopped halfway would have no working software.",
         "Ein Firmware-Update kann nicht angehalten werden: ein mittendrin angehaltener Controller hätte keine "
         "funktionierende Software.",
         "Une mise à jour du micrologiciel ne peut pas être arrêtée : un contrôleur arrêté en cours de route "
         "n'aurait plus de logiciel qui fonctionne.",
         "Een firmware-update kan niet gestopt worden: een halverwege gestopte controller zou geen werkende "
         "software hebben."),
    row5("A másolás leállt. A vezérlő adatai most csak részben íródtak át: %1.",
         "The copy was stopped. The controller's data is now partly written: %1.",
         "Die Kopie wurde angehalten. Die Daten des Controllers sind jetzt nur teilweise geschrieben: %1.",
         "La copie a été arrêtée. Les données du contrôleur ne sont maintenant écrites qu'en partie : %1.",
         "Het kopiëren werd gestopt. De data van de controller is nu maar deels geschreven: %1."),
    row5("A másolás leállt, mielőtt bármi eljutott volna a vezérlőbe: adatai változatlanok.",
         "The copy was stopped before anything reached the controller: its data is as it was.",
         "Die Kopie wurde angehalten, bevor etwas den Controller erreichte: seine Daten sind unverändert.",
         "La copie a été arrêtée avant que quoi que ce soit n'atteigne le contrôleur : ses données sont "
         "inchangées.",
         "Het kopiëren werd gestopt voordat iets de controller bereikte: zijn data is onveranderd."),
    row5("A vezérlő a másolás közben nem válaszolt többé. Adatai most csak részben íródtak át: %1.",
         "The controller stopped answering during the copy. Its data is now partly written: %1.",
         "Der Controller hat während der Kopie aufgehört zu antworten. Seine Daten sind jetzt nur teilweise "
         "geschrieben: %1.",
         "Le contrôleur a cessé de répondre pendant la copie. Ses données ne sont maintenant écrites qu'en "
         "partie : %1.",
         "De controller antwoordde niet meer tijdens het kopiëren. Zijn data is nu maar deels geschreven: %1."),
    row5("Vegye fel újra a kapcsolatot, és másolja át ismét a fájlt, hogy a vezérlő adatai teljesek legyenek.",
         "Make contact again and copy the file once more, so that the controller's data is whole.",
         "Nehmen Sie wieder Kontakt auf und kopieren Sie die Datei noch einmal, damit die Daten des Controllers "
         "vollständig sind.",
         "Rétablissez le contact et copiez le fichier encore une fois, pour que les données du contrôleur soient "
         "complètes.",
         "Maak opnieuw verbinding en kopieer het bestand nog eens, zodat de data van de controller volledig is."),

    // Settings
    row("A program az ablakában látható beállításokkal dolgozik tovább.",
        "The program goes on with the settings shown in its window.",
        "Das Programm arbeitet mit den in seinem Fenster gezeigten Einstellungen weiter.",
        "Het programma gaat verder met de instellingen die in zijn venster staan."),

    // The line log
    row5("Vonalnapló...", "Line log...", "Leitungsprotokoll...", "Journal de ligne...", "Lijnlogboek..."),
    row5("Vonalnapló", "Line log", "Leitungsprotokoll", "Journal de ligne", "Lijnlogboek"),
    row5("A vonalnapló a kapcsolat minden bájtját és vonaljelét rögzíti, hogy egy sikertelen másolás oka "
         "kiderüljön.",
         "The line log records every byte and line edge of a contact, so that a failed copy can be explained.",
         "Das Leitungsprotokoll zeichnet jedes Byte und jede Leitungsflanke eines Kontakts auf, damit sich ein "
         "fehlgeschlagenes Kopieren erklären lässt.",
         "Le journal de ligne enregistre chaque octet et chaque front de ligne d'un contact, pour expliquer une "
         "copie échouée.",
         "Het lijnlogboek legt elke byte en elke lijnflank van een verbinding vast, zodat een mislukte kopie "
         "verklaard kan worden."),
    row5("Ki", "Off", "Aus", "Désactivé", "Uit"),
    row5("Hiba esetén", "On failure", "Bei Fehler", "En cas d'échec", "Bij een fout"),
    row5("Mindig", "Always", "Immer", "Toujours", "Altijd"),
    row5("Mappa:", "Folder:", "Ordner:", "Dossier :", "Map:"),
    row5("Tallózás...", "Browse...", "Durchsuchen...", "Parcourir...", "Bladeren..."),
    row5("Vonalnapló mentése...", "Save line log...", "Leitungsprotokoll speichern...",
         "Enregistrer le journal de ligne...", "Lijnlogboek opslaan..."),
    row5("A vonalnapló mentve: %1", "The line log was saved in %1", "Das Leitungsprotokoll wurde in %1 gespeichert",
         "Le journal de ligne a été enregistré dans %1", "Het lijnlogboek is opgeslagen in %1"),
    row5("Vonalnaplók (*.jsonl)", "Line logs (*.jsonl)", "Leitungsprotokolle (*.jsonl)",
         "Journaux de ligne (*.jsonl)", "Lijnlogboeken (*.jsonl)"),

    // A lost line during a transfer: retry within the run, resume across runs
    row5("a vonal megszakadt, újra kapcsolódás (%1 / %2)", "line lost, contacting again (%1 of %2)",
         "Leitung verloren, erneuter Kontakt (%1 von %2)", "ligne perdue, nouveau contact (%1 sur %2)",
         "lijn verloren, opnieuw contact (%1 van %2)"),
    row5("azonosító-elrendezés jele", "identity layout marker", "Layoutkennung der Identität",
         "marque de disposition de l'identité", "lay-outkenmerk van de identiteit"),
    row5("eszköztípus", "device type", "Gerätetyp", "type d'appareil", "apparaattype"),
    row5("sorozatszám", "serial number", "Seriennummer", "numéro de série", "serienummer"),
    row5("gyártó", "manufacturer", "Hersteller", "fabricant", "fabrikant"),
    row5("szoftververzió", "software version", "Softwareversion", "version du logiciel", "softwareversie"),
    row5("gyártási dátum", "production date", "Herstellungsdatum", "date de fabrication", "productiedatum"),
    row5("kiadási dátum", "release date", "Freigabedatum", "date de publication", "releasedatum"),
    row5("betöltőkód", "loader code", "Loader-Code", "code du chargeur", "loadercode"),
    row5("boot-verzió", "boot version", "Boot-Version", "version d'amorçage", "bootversie"),
    row5("szoftverállapot", "software state", "Softwarezustand", "état du logiciel", "softwarestatus"),
    row5("Ez egy másik vezérlő: %1 értéke %2, nem %3.", "This is another controller: its %1 is %2, not %3.",
         "Dies ist ein anderer Controller: %1 ist %2, nicht %3.",
         "C'est un autre contrôleur : %1 vaut %2, et non %3.", "Dit is een andere controller: %1 is %2, niet %3."),
    row5("A vezérlő szoftvere nem használható (szoftverállapot: %1, nem 90).",
         "The controller's firmware is not usable (software state %1, not 90).",
         "Die Firmware des Controllers ist nicht nutzbar (Softwarezustand %1, nicht 90).",
         "Le micrologiciel du contrôleur n'est pas utilisable (état du logiciel %1, et non 90).",
         "De firmware van de controller is niet bruikbaar (softwarestatus %1, niet 90)."),
    row5("A vezérlő %1 alatt nem válaszolt újra (%2 próbálkozás): kapcsolja ki, majd be.",
         "The controller did not answer again within %1 (%2 tries): switch it off and on.",
         "Der Controller hat innerhalb von %1 nicht wieder geantwortet (%2 Versuche): schalten Sie ihn aus und "
         "wieder ein.",
         "Le contrôleur n'a plus répondu en %1 (%2 essais) : éteignez-le puis rallumez-le.",
         "De controller antwoordde niet meer binnen %1 (%2 pogingen): zet hem uit en weer aan."),
    row5("%1 / %2 bájt megtartva; a folytatáshoz futtassa ugyanazt a parancsot a --resume kapcsolóval",
         "%1 of %2 bytes kept; run the same command with --resume to continue",
         "%1 von %2 Bytes behalten; führen Sie denselben Befehl mit --resume aus, um fortzufahren",
         "%1 octets sur %2 conservés ; relancez la même commande avec --resume pour continuer",
         "%1 van %2 bytes bewaard; voer dezelfde opdracht uit met --resume om verder te gaan"),
    row5("%1 / %2 bájt megtartva itt: %3; a folytatáshoz mentse újra ugyanazt a csoportot ugyanabba a fájlba.",
         "%1 of %2 bytes kept in %3; save the same group into the same file again to resume.",
         "%1 von %2 Bytes in %3 behalten; speichern Sie dieselbe Gruppe erneut in dieselbe Datei, um fortzufahren.",
         "%1 octets sur %2 conservés dans %3 ; enregistrez à nouveau le même groupe dans le même fichier pour "
         "reprendre.",
         "%1 van %2 bytes bewaard in %3; sla dezelfde groep opnieuw op in hetzelfde bestand om verder te gaan."),
    row5("%1 / %2 bájt átmásolva; a folytatáshoz futtassa ugyanazt a parancsot a --resume kapcsolóval",
         "%1 of %2 bytes copied; run the same command with --resume to continue",
         "%1 von %2 Bytes kopiert; führen Sie denselben Befehl mit --resume aus, um fortzufahren",
         "%1 octets sur %2 copiés ; relancez la même commande avec --resume pour continuer",
         "%1 van %2 bytes gekopieerd; voer dezelfde opdracht uit met --resume om verder te gaan"),
    row5("A vezérlő adatai megváltoztak a megtartott rész olvasása óta (%1): az olvasás elölről kezdődik.",
         "The controller's data changed since the kept part was read (%1): the read starts over.",
         "Die Daten des Controllers haben sich geändert, seit der behaltene Teil gelesen wurde (%1): das Lesen "
         "beginnt von vorn.",
         "Les données du contrôleur ont changé depuis la lecture de la partie conservée (%1) : la lecture "
         "recommence.",
         "De gegevens van de controller zijn gewijzigd sinds het bewaarde deel werd gelezen (%1): het lezen begint "
         "opnieuw."),
    row5("A vezérlő memóriája (%1) nem az, amit a megszakadt másolás írt: a másolás elölről kezdődik.",
         "The controller's memory (%1) is not what the interrupted copy wrote: the copy starts over.",
         "Der Speicher des Controllers (%1) enthält nicht, was die unterbrochene Kopie geschrieben hat: die Kopie "
         "beginnt von vorn.",
         "La mémoire du contrôleur (%1) ne contient pas ce que la copie interrompue a écrit : la copie recommence.",
         "Het geheugen van de controller (%1) bevat niet wat de onderbroken kopie schreef: de kopie begint opnieuw."),
    row5("A folytatás elutasítva. %1 A megtartott fájlok változatlanok maradnak.",
         "Resume refused. %1 The kept files are left as they are.",
         "Fortsetzen abgelehnt. %1 Die behaltenen Dateien bleiben unverändert.",
         "Reprise refusée. %1 Les fichiers conservés restent tels quels.",
         "Hervatten geweigerd. %1 De bewaarde bestanden blijven zoals ze zijn."),
    row5("Nem található megtartott rész: %1.", "No kept part %1 was found.",
         "Es wurde kein behaltener Teil %1 gefunden.", "Aucune partie conservée %1 n'a été trouvée.",
         "Er is geen bewaard deel %1 gevonden."),
    row5("A(z) %1 napló nem használható (%2).", "The journal %1 cannot be used (%2).",
         "Das Journal %1 ist nicht verwendbar (%2).", "Le journal %1 est inutilisable (%2).",
         "Het journaal %1 is niet bruikbaar (%2)."),
    row5("A megtartott rész (%1) nem egyezik a naplójával (%2).", "The kept part %1 does not match its journal (%2).",
         "Der behaltene Teil %1 passt nicht zu seinem Journal (%2).",
         "La partie conservée %1 ne correspond pas à son journal (%2).",
         "Het bewaarde deel %1 komt niet overeen met zijn journaal (%2)."),
    row5("A megtartott rész ezt tartalmazza: %1, nem ezt: %2.", "The kept part holds %1, not %2.",
         "Der behaltene Teil enthält %1, nicht %2.", "La partie conservée contient %1, et non %2.",
         "Het bewaarde deel bevat %1, niet %2."),
    row5("A megtartott rész megjegyzéssorai: %1; adja meg ugyanazokat a --comment sorokat.",
         "The kept part has the comment lines %1; give the same --comment lines.",
         "Der behaltene Teil hat die Kommentarzeilen %1; geben Sie dieselben --comment-Zeilen an.",
         "La partie conservée a les lignes de commentaire %1 ; donnez les mêmes lignes --comment.",
         "Het bewaarde deel heeft de commentaarregels %1; geef dezelfde --comment-regels."),
    row5("Nem található ennek a fájlnak ebbe a vezérlőbe megszakadt másolása.",
         "No interrupted copy of this file into this controller was found.",
         "Es wurde keine unterbrochene Kopie dieser Datei in diesen Controller gefunden.",
         "Aucune copie interrompue de ce fichier vers ce contrôleur n'a été trouvée.",
         "Er is geen onderbroken kopie van dit bestand naar deze controller gevonden."),
    row5("A megszakadt másolás célja: %1; adja meg ugyanazokat a beállításokat.",
         "The interrupted copy went to %1; give the same options.",
         "Die unterbrochene Kopie ging nach %1; geben Sie dieselben Optionen an.",
         "La copie interrompue allait vers %1 ; donnez les mêmes options.",
         "De onderbroken kopie ging naar %1; geef dezelfde opties."),
    row5("A megszakadt másolás --verify kapcsolóval indult; adja meg ugyanazokat a beállításokat.",
         "The interrupted copy was started with --verify; give the same options.",
         "Die unterbrochene Kopie wurde mit --verify gestartet; geben Sie dieselben Optionen an.",
         "La copie interrompue a été lancée avec --verify ; donnez les mêmes options.",
         "De onderbroken kopie is gestart met --verify; geef dezelfde opties."),
    row5("A megszakadt másolás --verify kapcsoló nélkül indult; adja meg ugyanazokat a beállításokat.",
         "The interrupted copy was started without --verify; give the same options.",
         "Die unterbrochene Kopie wurde ohne --verify gestartet; geben Sie dieselben Optionen an.",
         "La copie interrompue a été lancée sans --verify ; donnez les mêmes options.",
         "De onderbroken kopie is gestart zonder --verify; geef dezelfde opties."),
    row5("A szoftverfrissítés közben megszakadt a vonal: %1. fázis, %2. bájt (a fázis %3 bájtjából).",
         "The firmware upgrade lost the line in phase %1 at byte %2 of %3.",
         "Das Firmware-Update verlor die Leitung in Phase %1 bei Byte %2 von %3.",
         "La mise à jour du micrologiciel a perdu la ligne en phase %1, à l'octet %2 sur %3.",
         "De firmware-update verloor de lijn in fase %1 bij byte %2 van %3."),
    row5("A következő kapcsolat a régi szoftvert találta (%1): a vezérlő változatlan; futtassa újra a frissítést.",
         "The next contact found the old firmware (%1): the controller is unchanged; run the upgrade again.",
         "Der nächste Kontakt fand die alte Firmware (%1): der Controller ist unverändert; führen Sie das Update "
         "erneut aus.",
         "Le contact suivant a trouvé l'ancien micrologiciel (%1) : le contrôleur est inchangé ; relancez la mise à "
         "jour.",
         "Het volgende contact vond de oude firmware (%1): de controller is ongewijzigd; voer de update opnieuw uit."),
    row5("A következő kapcsolat a betöltőt találta: a szoftver nincs telepítve; futtassa újra a frissítést az "
         "elejéről.",
         "The next contact found the loader: the firmware is not installed; run the upgrade again from the start.",
         "Der nächste Kontakt fand den Loader: die Firmware ist nicht installiert; führen Sie das Update von vorn "
         "erneut aus.",
         "Le contact suivant a trouvé le chargeur : le micrologiciel n'est pas installé ; relancez la mise à jour "
         "depuis le début.",
         "Het volgende contact vond de loader: de firmware is niet geïnstalleerd; voer de update opnieuw vanaf het "
         "begin uit."),
    row5("A következő kapcsolatfelvételre nem jött válasz: kapcsolja ki és be a vezérlőt, majd futtassa újra a "
         "frissítést.",
         "The next contact got no answer: switch the controller off and on, then run the upgrade again.",
         "Der nächste Kontakt erhielt keine Antwort: schalten Sie den Controller aus und wieder ein und führen Sie "
         "das Update erneut aus.",
         "Le contact suivant n'a obtenu aucune réponse : éteignez puis rallumez le contrôleur, puis relancez la mise "
         "à jour.",
         "Het volgende contact kreeg geen antwoord: zet de controller uit en weer aan en voer de update opnieuw uit."),
    row5("Folytatás", "Resume", "Fortsetzen", "Reprendre", "Hervatten"),
    row5("Ennek a vezérlőnek és csoportnak részleges mentése megvan (%1 / %2 bájt). A „Folytatás” innen "
         "folytatja, a „Mentés” elölről kezdi.",
         "A partial backup of this controller and group is kept (%1 of %2 bytes). \"Resume\" goes on from it; "
         "\"Save\" starts over.",
         "Eine teilweise Sicherung dieses Controllers und dieser Gruppe ist vorhanden (%1 von %2 Bytes). "
         "„Fortsetzen“ macht dort weiter, „Speichern“ beginnt von vorn.",
         "Une sauvegarde partielle de ce contrôleur et de ce groupe est conservée (%1 octets sur %2). « Reprendre » "
         "continue à partir d'elle ; « Enregistrer » recommence.",
         "Er is een gedeeltelijke back-up van deze controller en groep bewaard (%1 van %2 bytes). ‘Hervatten’ gaat "
         "daarvan verder, ‘Opslaan’ begint opnieuw."),
    row5("A(z) %1 vonala %2 időre megszakadt: a vezérlő ennyi idő után adott csak CTS-t.",
         "The line on %1 was away for %2: the controller raised CTS only after that long.",
         "Die Leitung an %1 war %2 lang unterbrochen: der Controller hob CTS erst danach.",
         "La ligne sur %1 a été coupée pendant %2 : le contrôleur n'a levé CTS qu'après ce délai.",
         "De lijn op %1 was %2 weg: de controller zette CTS pas daarna."),
};

// A missing or extra row would shift every later message onto the wrong enumerator.
static_assert(std::size(kEntries) == kMessageTextCount);

} // namespace

// The overload for this table; the type of the enumerator decides which table a textEntry call
// reads. It returns a reference to an entry with static storage, so the caller may keep the
// reference, or a view of one of its strings, for as long as the program runs. An id at or past
// kMessageTextCount, such as one cast from a bad number, yields an entry of five empty strings
// instead of a read past the array.
const TextEntry& textEntry(MessageText id) {
    // It has to be static because the function returns a reference: an ordinary local would be
    // gone by the time the caller looked at it. The empty braces leave all five views empty. For
    // such an entry shownText finds the language's own string empty, turns to the English one,
    // finds that empty as well, and the message becomes an empty string.
    static constexpr TextEntry kNoText{};
    // The comparison comes before the indexing, and kMessageTextCount itself is already outside,
    // since the last row has the index kMessageTextCount - 1. Both branches are const TextEntry
    // objects of static storage, so the expression refers to one of them directly and no temporary
    // copy is made. Giving one branch another type would produce a temporary, and the returned
    // reference would dangle.
    return id < kMessageTextCount ? kEntries[id] : kNoText;
}

// Replaces %1 to %9 by the arguments in a single pass from left to right. Inserted text goes
// straight to the output and is not scanned again, so a file name that contains "%1" appears as it
// is. A number may occur several times or not at all, and arguments that the pattern does not
// mention are ignored. Working byte by byte keeps UTF-8 text whole, because the bytes of a
// multi-byte character are all 0x80 or above and cannot be taken for a percent sign or a digit.
std::string fillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    // The pattern's length is only a first estimate of the result's length. Longer arguments make
    // the string grow as usual, so the estimate saves allocations but does not limit the text.
    out.reserve(pattern.size());
    // The loop counts an index because the body looks one byte ahead and sometimes consumes two
    // bytes at once. For "Port %1: %2" with the arguments "COM1" and "busy", the first five bytes
    // are copied, index 5 finds "%1" and adds "COM1", the colon and the space are copied from 7
    // and 8, and index 9 finds "%2" and adds "busy". The result is "Port COM1: busy".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The length test has to come before the two reads of the next byte, since indexing a
        // string_view is not checked; a percent sign at the very end fails it and is copied as
        // text. Only one digit is looked at, so "%10" means argument 1 followed by the character
        // 0. There is no escape for a percent sign: in "%%1" the first one is copied and the "%1"
        // after it is still replaced. "%0" is not a placeholder.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // Placeholders count from 1 and arguments from 0, so '1' gives 0 and '4' gives 3. The
            // test above admits only '1' to '9', which keeps the difference between 0 and 8. If it
            // let '0' through, the -1 would turn into a huge unsigned number.
            const auto number = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder without an argument is left in the text, so that the gap shows in the
            // message and nothing is read past the list. With "COM1" as the only argument, "Port
            // %1: %2" becomes "Port COM1: %2". An empty argument is different: it counts as given,
            // and its placeholder disappears.
            if (number < args.size()) {
                // An initializer_list has no index operator, hence the step from begin(). The
                // check before it guarantees that the position lies inside the list. The bytes of
                // the argument are copied here, so the result does not depend on the caller's
                // strings afterwards.
                out += *(args.begin() + number);
                // This moves from the percent sign to its digit, and the loop's own increment then
                // moves past the digit. Without it the digit would be copied as ordinary text on
                // the next pass, and "Port %1" with "COM2" would read "Port COM21".
                ++i;
                // Skips the copy at the end of the body, which would otherwise put the percent
                // sign right behind the inserted argument.
                continue;
            }
        }
        // Ordinary bytes arrive here, and so does the percent sign of a placeholder that could not
        // be filled. In that second case the index has not been moved on, so the digit follows on
        // the next pass and the placeholder comes out complete.
        out += c;
    }
    return out;
}

// Makes a finished message in a given language. The language is chosen first and the arguments are
// inserted afterwards exactly as passed, without translation. A caller that puts one message into
// another, such as a reason into the "Cannot save" row, therefore has to build the inner one in
// the same language, or the sentence will mix two. The arguments are views that must stay valid
// until the call returns; strings made within the same call expression do. The result is a string
// of its own.
std::string Tx(MessageText id, Language lang, std::initializer_list<std::string_view> args) {
    // The fallback to English is applied to the pattern before anything is filled in, so
    // placeholders work the same way in a string that was fallen back to. The view handed over
    // points into the static table, and the first copy of the text is made inside
    // fillPlaceholders.
    return fillPlaceholders(shownText(textEntry(id), lang), args);
}

// The same for the language that is current at the moment of the call. The returned string is
// fixed from then on: after a language change, a text that was made earlier stays in the old
// language until its owner asks for it again. Code that joins several pieces and needs them all in
// one language can read currentLanguage() once and pass it to the overload above.
std::string Tx(MessageText id, std::initializer_list<std::string_view> args) {
    // Passing the list on copies only its handle, not the views in it. The array behind it belongs
    // to the outer caller's expression and lasts until this call has returned, so it is still
    // there while the other overload fills the text.
    return Tx(id, currentLanguage(), args);
}

namespace {
// One value for the whole process, not one for each thread. It is atomic so that one thread can
// set it while another is composing a message, without a data race. It starts as CommandLine, so a
// program with windows has to call setMessageReader before it asks for advice that depends on the
// reader; until then portListAdvice names the command-line tool.
std::atomic<MessageReader> gMessageReader{MessageReader::CommandLine};
} // namespace

// Takes effect for advice made after the call; strings already returned by portListAdvice keep
// their wording. The assignment is an atomic store, so no lock is needed around it, and a later
// call simply replaces the earlier choice.
void setMessageReader(MessageReader reader) { gMessageReader = reader; }
// The return converts the atomic to a plain value by an atomic load. The caller gets a copy as of
// that moment and does not see later changes through it.
MessageReader messageReader() { return gMessageReader; }

// Tells the user how to find a usable port, in a way that the user can follow from where the
// message is read: in a window it points to the Setup menu, otherwise to the command that lists
// the ports. Both the reader and the language are looked up at each call, so nothing is cached and
// a changed setting shows in the next message. The result is a complete sentence with its full
// stop, to be shown alone or after another message.
std::string portListAdvice() {
    // Only Window selects the menu advice; every other value, including the initial one, gives the
    // command-line wording, so a reader kind added later would get that wording too until it has a
    // case here. Neither row has a placeholder, which is why no arguments are passed. The reader
    // is loaded once, before the message is chosen, so a change from another thread during the
    // call cannot mix the two texts.
    return Tx(messageReader() == MessageReader::Window ? msgPortAdviceWindow : msgPortAdviceCommandLine);
}

} // namespace ctl
