<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>Puzzle board</source>
        <translation>Puzzlebrett</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Row %1, column %2: piece %3, %4</source>
        <translation>Zeile %1, Spalte %2: Teil %3, %4</translation>
    </message>
    <message>
        <source>in place</source>
        <translation>am Platz</translation>
    </message>
    <message>
        <source>out of place</source>
        <translation>nicht am Platz</translation>
    </message>
    <message>
        <source>, locked</source>
        <translation>, gesperrt</translation>
    </message>
    <message>
        <source>, selected</source>
        <translation>, ausgewählt</translation>
    </message>
</context>
<context>
    <name>Board</name>
    <message>
        <source>Mixed</source>
        <translation>Gemischt</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Geordnet</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Click For Help Page</source>
        <translation>Hilfeseite öffnen</translation>
    </message>
    <message>
        <source>Use Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Puzzle Size Selector</source>
        <translation>Puzzlegröße</translation>
    </message>
    <message>
        <source>Click Here For Preview</source>
        <translation>Hier klicken für die Vorschau</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Highlight the pieces that are in place</source>
        <translation>Die Teile am Platz hervorheben</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>New Puzzle</source>
        <translation>Neues Puzzle</translation>
    </message>
    <message>
        <source>Previous photo</source>
        <translation>Vorheriges Foto</translation>
    </message>
    <message>
        <source>Next photo</source>
        <translation>Nächstes Foto</translation>
    </message>
    <message>
        <source>Fewer pieces</source>
        <translation>Weniger Teile</translation>
    </message>
    <message>
        <source>More pieces</source>
        <translation>Mehr Teile</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Piece numbers</source>
        <translation>Teilenummern</translation>
    </message>
    <message>
        <source>Good frames</source>
        <translation>Rahmen für Teile am Platz</translation>
    </message>
    <message>
        <source>Small preview</source>
        <translation>Kleine Vorschau</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Photo selector</source>
        <translation>Fotoauswahl</translation>
    </message>
    <message>
        <source>Puzzle size selector</source>
        <translation>Wahl der Puzzlegröße</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 Pixel</translation>
    </message>
    <message>
        <source>is not a BMP picture</source>
        <translation>ist kein BMP-Bild</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>die Datei endet mitten im Kopf</translation>
    </message>
    <message>
        <source>is not a BMP picture the game can read</source>
        <translation>ist kein BMP-Bild, das das Spiel lesen kann</translation>
    </message>
    <message>
        <source>its header has an unknown size (%1 bytes)</source>
        <translation>sein Kopf hat eine unbekannte Größe (%1 Bytes)</translation>
    </message>
    <message>
        <source>it declares %1 colour planes where a BMP picture has 1</source>
        <translation>sie gibt %1 Farbebenen an, wo ein BMP-Bild 1 hat</translation>
    </message>
    <message>
        <source>it declares a size of %1</source>
        <translation>sie gibt eine Größe von %1 an</translation>
    </message>
    <message>
        <source>is too large</source>
        <translation>ist zu groß</translation>
    </message>
    <message>
        <source>%1, more than the %2 pixels the game reads</source>
        <translation>%1, mehr als die %2 Pixel, die das Spiel liest</translation>
    </message>
    <message>
        <source>has an unsupported colour depth (%1 bits per pixel)</source>
        <translation>hat eine Farbtiefe, die das Spiel nicht kennt (%1 Bit pro Pixel)</translation>
    </message>
    <message>
        <source>uses a compression the game cannot read (type %1)</source>
        <translation>ist auf eine Weise komprimiert, die das Spiel nicht lesen kann (Typ %1)</translation>
    </message>
    <message>
        <source>its compression (type %1) does not go with %2 bits per pixel</source>
        <translation>ihre Kompression (Typ %1) passt nicht zu %2 Bit pro Pixel</translation>
    </message>
    <message>
        <source>its pixel data starts inside its header</source>
        <translation>ihre Pixeldaten beginnen mitten im Kopf</translation>
    </message>
    <message>
        <source>its pixel data starts past the end of the file</source>
        <translation>ihre Pixeldaten beginnen hinter dem Dateiende</translation>
    </message>
    <message>
        <source>the file ends before its pixels do</source>
        <translation>die Datei endet vor ihren Pixeln</translation>
    </message>
    <message>
        <source>there is not enough memory for %1</source>
        <translation>es ist nicht genug Speicher für %1 frei</translation>
    </message>
    <message>
        <source>is damaged (%1)</source>
        <translation>ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>Qt decodes it to an unexpected picture</source>
        <translation>Qt liest daraus ein unerwartetes Bild</translation>
    </message>
    <message>
        <source>is not a file</source>
        <translation>ist keine Datei</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>das Bild ist leer</translation>
    </message>
    <message>
        <source>%1 are too many for a BMP file</source>
        <translation>%1 sind zu viel für eine BMP-Datei</translation>
    </message>
    <message>
        <source>a part lies outside the picture</source>
        <translation>ein Teil liegt außerhalb des Bildes</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>es ist nicht genug Speicher frei</translation>
    </message>
    <message>
        <source>the picture was not written whole</source>
        <translation>das Bild wurde nicht ganz geschrieben</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>das Bild konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>could not be saved</source>
        <translation>konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>could not be set aside</source>
        <translation>konnte nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>is damaged</source>
        <translation>ist beschädigt</translation>
    </message>
    <message>
        <source>its path is not UTF-8 text, which Qt cannot write to</source>
        <translation>sein Pfad ist kein UTF-8-Text, und Qt kann dorthin nicht schreiben</translation>
    </message>
    <message>
        <source>nothing more could be written</source>
        <translation>es ließ sich nichts mehr schreiben</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The picture is too large: %1 x %2 pixels (at most %3 pixels)</source>
        <translation>Das Bild ist zu groß: %1 x %2 Pixel (höchstens %3 Pixel)</translation>
    </message>
    <message>
        <source>Not enough memory for a picture of %1 x %2 pixels</source>
        <translation>Nicht genug Speicher für ein Bild von %1 x %2 Pixeln</translation>
    </message>
</context>
<context>
    <name>Fit</name>
    <message numerus="yes">
        <source>%n pieces</source>
        <translation>
            <numerusform>%n Teil</numerusform>
            <numerusform>%n Teile</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 X %2  %3 MB R= %4</source>
        <translation>%1 X %2  %3 MB R= %4</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>None Found</source>
        <translation>Keine gefunden</translation>
    </message>
    <message>
        <source>Picture %1/%2</source>
        <translation>Bild %1/%2</translation>
    </message>
    <message>
        <source>Picture from<byte value="xd"/>
Clipboard</source>
        <translation>Bild aus der<byte value="xd"/>
Zwischenablage</translation>
    </message>
    <message numerus="yes">
        <source>Found %n files</source>
        <translation>
            <numerusform>%n Datei gefunden</numerusform>
            <numerusform>%n Dateien gefunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>This game will not save its settings, an unfinished puzzle or records.</source>
        <translation>Dieses Spiel speichert weder seine Einstellungen noch ein unfertiges Puzzle oder Rekorde.</translation>
    </message>
    <message>
        <source>No JPEG Files in %1</source>
        <translation>Keine JPEG-Dateien in %1</translation>
    </message>
    <message>
        <source>Select a directory with JPEG image files.</source>
        <translation>Wählen Sie einen Ordner mit JPEG-Bildern.</translation>
    </message>
    <message>
        <source>Picture Number wrong.  =%1</source>
        <translation>Falsche Bildnummer.  =%1</translation>
    </message>
    <message>
        <source>File Error with %1</source>
        <translation>Dateifehler bei %1</translation>
    </message>
    <message>
        <source>File Error with ClipBoard</source>
        <translation>Fehler mit der Zwischenablage</translation>
    </message>
    <message>
        <source>The file holds %1 MB, more than the %2 MB of the largest photo the game reads.</source>
        <translation>Die Datei hat %1 MB, mehr als die %2 MB des größten Fotos, das das Spiel liest.</translation>
    </message>
    <message>
        <source>Old file not loaded</source>
        <translation>Alte Datei nicht geladen</translation>
    </message>
    <message>
        <source>New Initialization File Created</source>
        <translation>Neue Einstellungsdatei angelegt</translation>
    </message>
    <message>
        <source>New Ini File</source>
        <translation>Neue Einstellungsdatei</translation>
    </message>
    <message>
        <source>Could not create Intialization File</source>
        <translation>Die Einstellungsdatei konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Could not save the unfinished puzzle</source>
        <translation>Das unfertige Puzzle konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The records file could not be read and was set aside as</source>
        <translation>Die Rekorddatei war nicht lesbar und wurde beiseitegelegt als</translation>
    </message>
    <message>
        <source>New records start now.</source>
        <translation>Ab jetzt beginnen neue Rekorde.</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Rekorde</translation>
    </message>
    <message>
        <source>The records file could not be read, nor set aside</source>
        <translation>Die Rekorddatei war weder lesbar, noch ließ sie sich beiseitelegen</translation>
    </message>
    <message>
        <source>Could not save the records</source>
        <translation>Die Rekorde konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>There is no such file or folder.</source>
        <translation>Diese Datei oder diesen Ordner gibt es nicht.</translation>
    </message>
    <message>
        <source>The folder cannot be read.</source>
        <translation>Der Ordner ist nicht lesbar.</translation>
    </message>
    <message>
        <source>Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.</source>
        <translation>Nur ein JPEG-Foto (.jpg oder .jpeg) oder ein Ordner lässt sich öffnen.</translation>
    </message>
    <message>
        <source>The folder&apos;s path is longer than the %1 bytes the settings can keep.</source>
        <translation>Der Pfad des Ordners ist länger als die %1 Bytes, die die Einstellungen fassen.</translation>
    </message>
    <message>
        <source>A puzzle is being played, and it stays. To open the photo, click New Puzzle and open it again.</source>
        <translation>Ein Puzzle ist im Spiel, und es bleibt. Um das Foto zu öffnen, klicken Sie auf Neues Puzzle und öffnen es noch einmal.</translation>
    </message>
    <message>
        <source>Another game (%1, process %2 on %3) holds %4.</source>
        <translation>Ein anderes Spiel (%1, Prozess %2 auf %3) hält %4.</translation>
    </message>
    <message>
        <source>Another game holds %1.</source>
        <translation>Ein anderes Spiel hält %1.</translation>
    </message>
    <message>
        <source>Cannot make the lock file %1: %2.</source>
        <translation>Die Sperrdatei %1 lässt sich nicht anlegen: %2.</translation>
    </message>
    <message>
        <source>A path of %1 bytes is too long to hand to it.</source>
        <translation>Ein Pfad von %1 Bytes ist zu lang, um ihn zu übergeben.</translation>
    </message>
    <message>
        <source>It did not answer.</source>
        <translation>Es hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>It does not listen for other starts.</source>
        <translation>Es horcht nicht auf weitere Starts.</translation>
    </message>
    <message>
        <source>Another program listens on %1.</source>
        <translation>Ein anderes Programm horcht auf %1.</translation>
    </message>
    <message>
        <source>Cannot take over %1: %2.</source>
        <translation>%1 lässt sich nicht übernehmen: %2.</translation>
    </message>
    <message>
        <source>Cannot listen on %1: %2.</source>
        <translation>Auf %1 lässt sich nicht horchen: %2.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message numerus="yes">
        <source>%n Moves<byte value="xd"/>
%1 %  %2</source>
        <translation>
            <numerusform>%n Zug<byte value="xd"/>
%1 %  %2</numerusform>
            <numerusform>%n Züge<byte value="xd"/>
%1 %  %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Left</source>
        <translation>
            <numerusform>Noch %n</numerusform>
            <numerusform>Noch %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Solved!</source>
        <translation>Gelöst!</translation>
    </message>
    <message>
        <source>Pieces= %1</source>
        <translation>Teile= %1</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message numerus="yes">
        <source>%n move</source>
        <translation>
            <numerusform>%n Zug</numerusform>
            <numerusform>%n Züge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n moves</source>
        <translation>
            <numerusform>%n Zug</numerusform>
            <numerusform>%n Züge</numerusform>
        </translation>
    </message>
    <message>
        <source>par %1</source>
        <translation>Par %1</translation>
    </message>
    <message>
        <source>best %1</source>
        <translation>Bestwert %1</translation>
    </message>
    <message>
        <source>new best!</source>
        <translation>neuer Rekord!</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>the file system refused it</source>
        <translation>das Dateisystem hat es verweigert</translation>
    </message>
</context>
<context>
    <name>StartSequence</name>
    <message>
        <source>Setup</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Click Here<byte value="xd"/>
For Preview</source>
        <translation>Hier klicken<byte value="xd"/>
für die Vorschau</translation>
    </message>
    <message>
        <source>Restored Picture= %1</source>
        <translation>Fortgesetztes Bild= %1</translation>
    </message>
</context>
<context>
    <name>morvane::PhotoChooser</name>
    <message numerus="yes">
        <source>%Ln photo</source>
        <translation>
            <numerusform>%Ln Foto</numerusform>
            <numerusform>%Ln Fotos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos</source>
        <translation>
            <numerusform>%Ln Foto</numerusform>
            <numerusform>%Ln Fotos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, picture %2 of %3</source>
        <translation>%1, Bild %2 von %3</translation>
    </message>
    <message>
        <source>Another Folder…</source>
        <translation>Anderer Ordner…</translation>
    </message>
    <message>
        <source>Choose a Photo</source>
        <translation>Foto wählen</translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation>Foto wählen</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Find photos by name or folder</source>
        <translation>Fotos nach Name oder Ordner suchen</translation>
    </message>
    <message>
        <source>Type part of a name or folder</source>
        <translation>Teil eines Namens oder Ordners eingeben</translation>
    </message>
    <message>
        <source>Lists the photos of another folder</source>
        <translation>Zeigt die Fotos eines anderen Ordners</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Return or a double click chooses, Esc closes</source>
        <translation>Eingabe oder Doppelklick wählt, Esc schließt</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>morvane::RecordsView</name>
    <message>
        <source>Records</source>
        <translation>Rekorde</translation>
    </message>
    <message>
        <source>The best moves and times for each photo and grid</source>
        <translation>Die besten Züge und Zeiten für jedes Foto und Raster</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Best moves</source>
        <translation>Beste Züge</translation>
    </message>
    <message>
        <source>Best time</source>
        <translation>Beste Zeit</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>The records file could not be read, so the records start again with this game.</source>
        <translation>Die Rekorddatei war nicht lesbar, daher beginnen die Rekorde mit diesem Spiel neu.</translation>
    </message>
    <message>
        <source>No records yet.</source>
        <translation>Noch keine Rekorde.</translation>
    </message>
</context>
<context>
    <name>morvane::TErrBox</name>
    <message>
        <source>Error Message</source>
        <translation>Fehlermeldung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>morvane::TFSettings</name>
    <message>
        <source>FSettings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Puzzle Settings</source>
        <translation>Puzzle-Einstellungen</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Use to select a new directory for photos</source>
        <translation>Wählt einen neuen Ordner für die Fotos</translation>
    </message>
    <message>
        <source>Search subdirictories for Photos.</source>
        <translation>Auch Unterordner durchsuchen.</translation>
    </message>
    <message>
        <source>Show Photos in Random Order</source>
        <translation>Fotos in zufälliger Folge</translation>
    </message>
    <message>
        <source>Move Grouped Pieces Together</source>
        <translation>Gruppen gemeinsam bewegen</translation>
    </message>
    <message>
        <source>Lock Pieces that are in Place</source>
        <translation>Teile am Platz festhalten</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
</TS>
