// gui/VarnTranslator.cpp
//
// The two dictionaries hold the same keys in the same order: the English one maps each key to
// itself, so an English text that lost its entry shows up as a trace line in both editions.
#include "gui/VarnTranslator.h"

#include "network/containers/fatalErrors.h"

#include <cstdio>

// Turns the interface's English texts into German or leaves them English, by looking each whole
// text up as a key. The constructor composes the About text with the application's name and fills
// both dictionaries and the key list once; afterwards they are only read. A call to tr goes
// through lookup to the dictionary of the edition, and a key without an entry comes back unchanged
// after a trace line. languageOf lets code that holds just the application find the edition, and
// aboutText builds the one key that depends on run-time data.
FXIMPLEMENT(VarnTranslator, FXTranslator, nullptr, 0)

namespace {

// One text in both languages. The pointers refer to string literals, so the tables own nothing.
// Both fields must be set: the constructor passes them on without a null check.
struct Entry {
    // The lookup key and at the same time the text the English edition shows. Rewording it means
    // rewording what callers pass to tr as well: "Save as" and "Save as..." are two separate keys.
    const char* english;
    const char* german;
};

// The keys in the order the dictionaries are built: the toolkit's dialogs and status line
// first, then the program's own windows. Menu items keep the tabs and the accelerator.
const Entry kEntries[] = {
    {"&File Name:", "&Dateiname:"},
    {"File F&ilter:", "Datei&typ:"},
    {"Directory:", "Suchen &in:"},
    {"&Cancel", "&Abbrechen"},
    {"Ready.", "Fertig."},
    {"&OK", "&OK"},
    {"Read Only", "Schreibgeschützt"},
    {"Name", "Name"},
    {"Type", "Typ"},
    {"Size", "Größe"},
    {"Modified Date", "Änderungsdatum"},
    {"User", "Benutzer"},
    {"Group", "Gruppe"},
    {"Attributes", "Attribute"},
    {"&Set bookmark\t\tBookmark current directory.",
     "Lesezeichen &setzen\t\tAktuelles Verzeichnis als Lesezeichen merken."},
    {"&Clear bookmarks\t\tClear bookmarks.", "Lesezeichen &löschen\t\tLesezeichen löschen."},
    {"\tGo up one directory\tMove up to higher directory.",
     "\tEine Ebene höher\tIn das übergeordnete Verzeichnis wechseln."},
    {"\tGo to home directory\tBack to home directory.",
     "\tZum Benutzerverzeichnis\tZurück zum Benutzerverzeichnis."},
    {"\tGo to work directory\tBack to working directory.",
     "\tZum Arbeitsverzeichnis\tZurück zum Arbeitsverzeichnis."},
    {"\tBookmarks\tVisit bookmarked directories.",
     "\tLesezeichen\tVerzeichnisse aus den Lesezeichen aufsuchen."},
    {"\tCreate new directory\tCreate new directory.",
     "\tNeues Verzeichnis anlegen\tEin neues Verzeichnis anlegen."},
    {"\tShow list\tDisplay directory with small icons.",
     "\tListe\tVerzeichnis mit kleinen Symbolen anzeigen."},
    {"\tShow icons\tDisplay directory with big icons.",
     "\tSymbole\tVerzeichnis mit großen Symbolen anzeigen."},
    {"\tShow details\tDisplay detailed directory listing.",
     "\tDetails anzeigen\tAusführliche Verzeichnisliste anzeigen."},
    {"\tHide Hidden Files\tHide hidden files and directories.",
     "\tVersteckte Dateien ausblenden\tVersteckte Dateien und Verzeichnisse ausblenden."},
    {"\tShow hidden files\tShow hidden files and directories.",
     "\tVersteckte Dateien einblenden\tVersteckte Dateien und Verzeichnisse einblenden."},
    {"Up one level", "Eine Ebene höher"},
    {"Home directory", "Benutzerverzeichnis"},
    {"Work directory", "Arbeitsverzeichnis"},
    {"Select all", "Alles auswählen"},
    {"Sort by", "Sortieren nach"},
    {"Time", "Zeit"},
    {"Reverse", "Umgekehrt"},
    {"Ignore case", "Groß-/Kleinschreibung ignorieren"},
    {"View", "Ansicht"},
    {"Small icons", "Kleine Symbole"},
    {"Big icons", "Große Symbole"},
    {"Details", "Details"},
    {"Rows", "Zeilen"},
    {"Columns", "Spalten"},
    {"Hidden files", "Versteckte Dateien"},
    {"Preview images", "Bildvorschau"},
    {"Normal images", "Normale Bilder"},
    {"Medium images", "Mittlere Bilder"},
    {"Giant images", "Riesige Bilder"},
    {"Bookmarks", "Lesezeichen"},
    {"Set bookmark", "Lesezeichen setzen"},
    {"Clear bookmarks", "Lesezeichen löschen"},
    {"New directory...", "Neues Verzeichnis..."},
    {"Copy...", "Kopieren..."},
    {"Move...", "Verschieben..."},
    {"Link...", "Verknüpfen..."},
    {"Delete...", "Löschen..."},
    {"&Yes", "&Ja"},
    {"&No", "&Nein"},
    {"Duration:", "Dauer:"},
    {"Steps:", "Schritte:"},
    {"&Console", "&Konsole"},
    {"unnamed", "unbenannt"},
    {"&File", "&Datei"},
    {"&Info", "&Info"},
    {"&New\tCtl-N\tNew Mechanism", "&Neu\tCtl-N\tNeuer Mechanismus"},
    {"Open...\tCtl-O\tOpen Mechanism", "Ö&ffnen...\tCtl-O\tMechanismus laden"},
    {"Re-Open\t\tRe-Open Mechanism", "Wieder ö&ffnen\t\tMechanismus wieder laden"},
    {"Save\tCtl-S\tSave Mechanism", "&Speichern\tCtl-S\tMechanismus speichern"},
    {"Save As...\t\tSave Mechanism", "Speichern &unter...\t\tMechanismus unter neuem Namen speichern"},
    {"Set &XMLSchema...\tCtl-X\tChoose XML-Schema file",
     "&XML-Schema festlegen...\tCtl-X\tXML-Schema-Datei auswählen"},
    {"Set Background...\t\tSet the background image",
     "&Hintergrund festlegen...\t\tHintergrundbild festlegen"},
    {"E&xit\tCtl-Q\tQuit program", "&Beenden\tCtl-Q\tProgramm beenden"},
    {"About", "Über"},
    {"Activities", "Aktionen"},
    {"Activities which can be applied to marked symbols",
     "Aktionen, die auf markierte Symbole angewendet werden können"},
    {"Mark/Move", "Markieren/Verschieben"},
    {"Unmark All", "Alle Markierungen aufheben"},
    {"Delete", "Löschen"},
    {"Fix/Unfix", "Fixieren/Lösen"},
    {"Start animation", "Animation starten"},
    {"Stop animation", "Animation anhalten"},
    {"Click to start the animation of marked bars.",
     "Klicken, um die Animation der markierten Getriebeglieder zu starten."},
    {"Click to stop the animation of marked bars.",
     "Klicken, um die Animation der markierten Getriebeglieder anzuhalten."},
    {"Symbols", "Symbole"},
    {"Types to place", "Platzierbare Typen"},
    {"SwivelJoint", "Drehgelenk"},
    {"Sliding SwivelJoint", "Loslager"},
    {"fixed SwivelJoint", "Festlager"},
    {"SlidingJoint", "Schubgelenk"},
    {"RigidJoint", "Schweißpunkt"},
    {"Bar", "Getriebeglied"},
    {"Point at element", "Punkt auf Element"},
    {"4-bar-linkage", "Viergelenk"},
    {"Wheel", "Rad"},
    {"WheelConnection (inverse)", "Radverbindung (invers)"},
    {"Choose this symbol to create a SwivelJoint with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Drehgelenk zu erzeugen."},
    {"Choose this symbol to create a Sliding SwivelJoint with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Loslager zu erzeugen."},
    {"Choose this symbol to create a fixed SwivelJoint with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Festlager zu erzeugen."},
    {"Choose this symbol to create a SlidingJoint with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Schubgelenk zu erzeugen."},
    {"Choose this symbol to create a RigidJoint with the mouse.",
     "Dieses Symbol wählen, um mit der Maus einen Schweißpunkt zu erzeugen."},
    {"Choose this symbol to create a Bar with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Getriebeglied zu erzeugen."},
    {"Choose this symbol to create a 4-bar-linkage with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Viergelenk zu erzeugen."},
    {"Solver properties", "Eigenschaften des Lösers"},
    {"Click to mark or move.", "Klicken zum Markieren oder Verschieben."},
    {"Click to unmark all symbols.", "Klicken, um die Markierung aller Symbole aufzuheben."},
    {"Click to delete the marked symbols.", "Klicken, um die markierten Symbole zu löschen."},
    {"Click to fix/unfix the marked symbols.",
     "Klicken, um die markierten Symbole zu fixieren oder zu lösen."},
    {"Show &Solver Properties", "&Eigenschaften des Lösers anzeigen"},
    {"Hide &Solver Properties", "&Eigenschaften des Lösers ausblenden"},
    {"Mechanism", "Mechanismus"},
    {"All Files", "Alle Dateien"},
    {"Overwrite File", "Datei überschreiben"},
    {"The file is already existing.\nDo you want to overwrite the existing file?",
     "Die Datei existiert bereits.\nWollen Sie die vorhandene Datei überschreiben?"},
    {"Animation", "Animation"},
    {"Save as", "Speichern unter"},
    {"The mechanism could not be saved to the file:",
     "Der Mechanismus konnte nicht in die Datei gespeichert werden:"},
    {"The file could not be opened as a mechanism; the drawing is kept:",
     "Die Datei konnte nicht als Mechanismus geöffnet werden; die Zeichnung bleibt erhalten:"},
    {"Animation data is existing", "Animationsdaten sind vorhanden"},
    {"Do you want to save the animation data?", "Wollen Sie die Animationsdaten speichern?"},
    {"Save animation data", "Animationsdaten speichern"},
    {"Do you want to set Frame 0 as the statical state?",
     "Wollen Sie Bild 0 als statischen Zustand festlegen?"},
    {"Do you want to save the existing mechanism previously?",
     "Wollen Sie den vorhandenen Mechanismus vorher speichern?"},
    {"Open", "Öffnen"},
    {"Properties", "Eigenschaften"},
    {"Fixed", "Fixiert"},
    {"Hide", "Ausblenden"},
    {"Fixed length", "Feste Länge"},
    {"Fixed direction", "Feste Richtung"},
    {"Animate", "Animieren"},
    {"Show sub elements", "Unterelemente anzeigen"},
    {"Show dimensions", "Bemaßung anzeigen"},
    {"Align horizontally", "Waagerecht ausrichten"},
    {"Align vertically", "Senkrecht ausrichten"},
    {"Show path", "Bahn anzeigen"},
    {"Clear path", "Bahn löschen"},
    {"View All", "Alles anzeigen"},
    {"Reset View", "Ansicht zurücksetzen"},
    {"Mark All", "Alle markieren"},
    {"Raster", "Raster"},
    {"F1 pressed over", "F1 gedrückt über"},
    {"Identifier", "Bezeichner"},
    {"Color", "Farbe"},
    {"Position (x,y)", "Position (x,y)"},
    {"Length", "Länge"},
    {"Angle", "Winkel"},
    {"Symbol Size", "Symbolgröße"},
    {"Piston Length", "Kolbenlänge"},
    {"Width of Cylinder Line", "Linienbreite des Zylinders"},
    {"Width of Cylinder", "Zylinderbreite"},
    {"Color of Cylinder Line", "Linienfarbe des Zylinders"},
    {"Fill Color of Cylinder", "Zylinderfüllfarbe"},
    {"Radius", "Radius"},
    {"Line Width", "Linienbreite"},
    {"Fill Color", "Füllfarbe"},
    {"hide", "ausblenden"},
    {"show", "anzeigen"},
    {"any color", "beliebige Farbe"},
    {"white", "weiß"},
    {"black", "schwarz"},
    {"red", "rot"},
    {"green", "grün"},
    {"blue", "blau"},
    {"yellow", "gelb"},
    {"cyan", "türkis"},
    {"magenta", "magenta"},
    {"german", "deutsch"},
    {"english", "englisch"},
    {"unknown", "unbekannt"},
    {"Selected: ", "Ausgewählt: "},
    {"&View", "&Ansicht"},
    {"Do you want to save the current mechanism?",
     "Wollen Sie den vorhandenen Mechanismus vorher speichern?"},
    // The toolkit's file list asks for this one as well, as a column text.
    {"Link", "Verknüpfung"},
};

// Keys that came after the About text and the toolkit notice; they follow those two in the
// key list, so the earlier keys keep their places.
const Entry kLaterEntries[] = {
    {"&Extras", "&Extras"},
    {"&Record animation\t\tRecord the next animation for the model file",
     "Animation &aufzeichnen\t\tDie nächste Animation für die Modelldatei aufzeichnen"},
    {"Generate &variants...\t\tGenerate variants of the mechanism",
     "&Varianten erzeugen...\t\tVarianten des Mechanismus erzeugen"},
    {"&Wheel connection test\t\tBuild the test linkage with a wheel connection",
     "&Radverbindungstest\t\tDas Testgetriebe mit einer Radverbindung aufbauen"},
    {"&No symbol type\t\tClicks on the canvas place no symbol",
     "&Kein Symboltyp\t\tKlicks auf die Zeichenfläche setzen kein Symbol"},
    {"&Help...\t\tShow the general help page", "&Hilfe...\t\tDie allgemeine Hilfeseite anzeigen"},
    {"Choose this symbol to create a Wheel with the mouse.",
     "Dieses Symbol wählen, um mit der Maus ein Rad zu erzeugen."},
    {"Choose this symbol to create a WheelConnection with the mouse.",
     "Dieses Symbol wählen, um mit der Maus eine Radverbindung zu erzeugen."},
    {"Stop the animation first.", "Bitte zuerst die Animation anhalten."},
    {"Not a number", "Keine Zahl"},
    {"This field takes a number only, such as 0.7. The value stays as it was.",
     "Dieses Feld nimmt nur eine Zahl an, etwa 0,7 oder 0.7. Der Wert bleibt, wie er war."},
    // The switch window's menu and groups ("Hide" is among the keys above).
    {"Save as...", "Speichern unter..."},
    {"Reload from...", "Neu laden aus..."},
    {"Switches", "Schalter"},
    {"Values", "Werte"},
};

// Becomes a key as well as a shown text once composeAbout has filled it in. The constructor and
// aboutText both start from this array, so a change of wording here reaches the key, the English
// entry and the callers of aboutText together.
const char kAboutEnglish[] =
    "This program demonstrates the basic working method of Varn.\n"
    "With %s you can create solution principles, move them interactive and animate them.\n"
    "Varn is a tool for modelling an analysis of technical principles.\n"
    "There are program versions available for Windows and Linux wich can be provided.\n";
// Used as a value in the German dictionary and not as a key, so its wording and line breaks may
// differ from the English text. It needs its own %s, because the name is put into each language's
// text separately.
const char kAboutGerman[] =
    "Dieses Programm demonstriert die grundlegende Arbeitsweise von Varn.\n"
    "Mit %s können Sie Technische Prinzipe erstellen, interaktiv bewegen\n"
    "und animieren lassen.\n"
    "Varn ist ein Werkzeug zur Modellierung und Analyse von Technischen Prinzipen.\n"
    "Es können Versionen für Windows und Linux bereit gestellt werden.\n";
// Appended after the substitution to either language's text and therefore part of the About key
// too.
const char kAboutSignature[] = "Varn Team\n";

const char kToolkitNoticeGerman[] =
    "Dieses Programm verwendet das FOX Toolkit 1.6.\n"
    "Das FOX Toolkit ist unter der GNU Lesser General Public License\n"
    "bei http://www.fox-toolkit.org erhältlich.\n";

// One About text: the application's name in place of the "%s", then the signature line.
std::string composeAbout(const char* text, const char* applicationName) {
    FX::FXString about(text);
    // The false limits the replacement to the first %s. With the name "Demo" the English line
    // begins "With Demo you can create solution principles". The name is put in as plain text and
    // not used as a printf format, so a percent sign in it stays as it is.
    about.substitute("%s", applicationName, false);
    return std::string(about.text()) + kAboutSignature;
}

}  // namespace

// Doubles as a dictionary key: an About box gets the German notice only by passing exactly this
// text to tr. Change it here and the key, the English entry and the key list follow, since the
// constructor takes all three from this pointer.
const char* const VarnTranslator::kToolkitNotice =
    "This program uses the FOX Toolkit 1.6.\n"
    "The FOX Toolkit is available under the GNU Lesser General Public License\n"
    "from http://www.fox-toolkit.org\n";

// Leaves both dictionaries null and the language English, as the header's initialisers set them.
// On such an object lookup finds nothing, so tr falls back to each message itself and prints a
// trace line for it.
VarnTranslator::VarnTranslator() = default;

// The application must not be null, as its name is read here. That name is fixed into the About
// key, so the key does not follow a later change.
VarnTranslator::VarnTranslator(FX::FXApp* application, int language)
    : FXTranslator(application), language_(language) {
    // Stands ahead of the dictionaries because no other language has one. A value such as 2 would
    // make lookup return null for each key, and the whole interface would appear untranslated with
    // a trace line per text.
    if (language != English && language != German) {
        std::fprintf(stderr, "ERROR: VarnTranslator: language %d is neither 0 (English) nor 1 (German)\n",
                     language);
        fatalExit(-1);
    }
    const FX::FXString name = application->getAppName();
    // The key matches as long as a caller of aboutText passes this application's name. Another
    // name gives another text, for which there is no entry.
    const std::string aboutEnglish = aboutText(name.text());
    const std::string aboutGerman = composeAbout(kAboutGerman, name.text());

    // FXStringDict stores its own copies of key and text, so the composed About strings may go out
    // of scope at the end of the constructor. An insert under an existing key leaves the first
    // entry in place; a key listed twice would therefore keep its earlier translation.
    german_ = new FX::FXStringDict;
    for (const Entry& entry : kEntries) german_->insert(entry.english, entry.german);
    german_->insert(aboutEnglish.c_str(), aboutGerman.c_str());
    german_->insert(kToolkitNotice, kToolkitNoticeGerman);
    for (const Entry& entry : kLaterEntries) german_->insert(entry.english, entry.german);

    english_ = new FX::FXStringDict;
    for (const Entry& entry : kEntries) {
        english_->insert(entry.english, entry.english);
        // A dictionary is a hash table and keeps no order, so the sequence is recorded separately.
        keys_.emplace_back(entry.english);
    }
    english_->insert(aboutEnglish.c_str(), aboutEnglish.c_str());
    english_->insert(kToolkitNotice, kToolkitNotice);
    // With n entries in kEntries, keys_[n] is the About text, keys_[n + 1] the toolkit notice and
    // keys_[n + 2] the first of kLaterEntries. A new text added at the end of kLaterEntries leaves
    // the index of the earlier keys unchanged.
    keys_.push_back(aboutEnglish);
    keys_.emplace_back(kToolkitNotice);
    for (const Entry& entry : kLaterEntries) {
        english_->insert(entry.english, entry.english);
        keys_.emplace_back(entry.english);
    }
}

// Also ends the life of the texts that lookup handed out, as they point into the dictionaries.
// Deleting the null pointers of an object from the default constructor does nothing.
VarnTranslator::~VarnTranslator() {
    delete english_;
    delete german_;
}

// Looks the message up in the edition's own dictionary and falls back to the message itself. A
// found text belongs to the dictionary and lives as long as the translator; in the fallback the
// text is still the caller's own. context and hint play no part in the search, so one English text
// has one translation wherever it appears.
const FX::FXchar* VarnTranslator::tr(const FX::FXchar* context, const FX::FXchar* message,
                                     const FX::FXchar* hint) const {
    const char* text = lookup(language_, message);
    // Nothing remembers which texts were reported, so a missing one prints its line at each
    // request. For a message "Zoom" the German edition prints "Nicht übersetzt: Zoom" and shows
    // "Zoom".
    if (text == nullptr) {
        std::printf("%s%s\n", language_ == German ? "Nicht übersetzt: " : "Not translated: ", message);
        std::fflush(stdout);   // the line must reach the console even if the program dies next
        text = message;
    }
    return FXTranslator::tr(context, text, hint);
}

// Gives a usable answer at each stage that fails: no application, no translator set, or a
// translator of another class all yield English.
int VarnTranslator::languageOf(const FX::FXApp* application) {
    const auto* translator =
        application ? dynamic_cast<const VarnTranslator*>(application->getTranslator()) : nullptr;
    return translator ? translator->language() : English;
}

// Compares the language with the two known values instead of using it as an index, so a value such
// as -1 or 2 gives null and not a stray access.
const char* VarnTranslator::lookup(int language, const char* key) const {
    const FX::FXStringDict* dictionary = language == English ? english_
                                         : language == German ? german_
                                                              : nullptr;
    return dictionary != nullptr ? dictionary->find(key) : nullptr;
}

// Static, so a window can compose the text without a translator at hand. The result is English in
// the German edition too; passing it through tr gives the German text.
std::string VarnTranslator::aboutText(const char* applicationName) {
    return composeAbout(kAboutEnglish, applicationName);
}
