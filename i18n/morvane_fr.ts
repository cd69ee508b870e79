<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>Puzzle board</source>
        <translation>Plateau du puzzle</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <source>Row %1, column %2: piece %3, %4</source>
        <translation>Ligne %1, colonne %2 : pièce %3, %4</translation>
    </message>
    <message>
        <source>in place</source>
        <translation>à sa place</translation>
    </message>
    <message>
        <source>out of place</source>
        <translation>pas à sa place</translation>
    </message>
    <message>
        <source>, locked</source>
        <translation>, bloquée</translation>
    </message>
    <message>
        <source>, selected</source>
        <translation>, sélectionnée</translation>
    </message>
</context>
<context>
    <name>Board</name>
    <message>
        <source>Mixed</source>
        <translation>Mélangé</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>En ordre</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Click For Help Page</source>
        <translation>Ouvrir l&apos;aide</translation>
    </message>
    <message>
        <source>Use Clipboard</source>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>Puzzle Size Selector</source>
        <translation>Taille du puzzle</translation>
    </message>
    <message>
        <source>Click Here For Preview</source>
        <translation>Cliquer ici pour l&apos;aperçu</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Highlight the pieces that are in place</source>
        <translation>Mettre en valeur les pièces à leur place</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>New Puzzle</source>
        <translation>Nouveau puzzle</translation>
    </message>
    <message>
        <source>Previous photo</source>
        <translation>Photo précédente</translation>
    </message>
    <message>
        <source>Next photo</source>
        <translation>Photo suivante</translation>
    </message>
    <message>
        <source>Fewer pieces</source>
        <translation>Moins de pièces</translation>
    </message>
    <message>
        <source>More pieces</source>
        <translation>Plus de pièces</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Piece numbers</source>
        <translation>Numéros des pièces</translation>
    </message>
    <message>
        <source>Good frames</source>
        <translation>Cadres des pièces en place</translation>
    </message>
    <message>
        <source>Small preview</source>
        <translation>Petit aperçu</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Photo selector</source>
        <translation>Choix de la photo</translation>
    </message>
    <message>
        <source>Puzzle size selector</source>
        <translation>Choix de la taille du puzzle</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 pixels</translation>
    </message>
    <message>
        <source>is not a BMP picture</source>
        <translation>n&apos;est pas une image BMP</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>le fichier s&apos;arrête au milieu de son en-tête</translation>
    </message>
    <message>
        <source>is not a BMP picture the game can read</source>
        <translation>n&apos;est pas une image BMP que le jeu sait lire</translation>
    </message>
    <message>
        <source>its header has an unknown size (%1 bytes)</source>
        <translation>son en-tête a une taille inconnue (%1 octets)</translation>
    </message>
    <message>
        <source>it declares %1 colour planes where a BMP picture has 1</source>
        <translation>il annonce %1 plans de couleur là où une image BMP en a 1</translation>
    </message>
    <message>
        <source>it declares a size of %1</source>
        <translation>il annonce une taille de %1</translation>
    </message>
    <message>
        <source>is too large</source>
        <translation>est trop grand</translation>
    </message>
    <message>
        <source>%1, more than the %2 pixels the game reads</source>
        <translation>%1, plus que les %2 pixels que le jeu lit</translation>
    </message>
    <message>
        <source>has an unsupported colour depth (%1 bits per pixel)</source>
        <translation>a une profondeur de couleur que le jeu ne connaît pas (%1 bits par pixel)</translation>
    </message>
    <message>
        <source>uses a compression the game cannot read (type %1)</source>
        <translation>utilise une compression que le jeu ne sait pas lire (type %1)</translation>
    </message>
    <message>
        <source>its compression (type %1) does not go with %2 bits per pixel</source>
        <translation>sa compression (type %1) ne va pas avec %2 bits par pixel</translation>
    </message>
    <message>
        <source>its pixel data starts inside its header</source>
        <translation>ses pixels commencent au milieu de son en-tête</translation>
    </message>
    <message>
        <source>its pixel data starts past the end of the file</source>
        <translation>ses pixels commencent après la fin du fichier</translation>
    </message>
    <message>
        <source>the file ends before its pixels do</source>
        <translation>le fichier s&apos;arrête avant ses pixels</translation>
    </message>
    <message>
        <source>there is not enough memory for %1</source>
        <translation>il n&apos;y a pas assez de mémoire pour %1</translation>
    </message>
    <message>
        <source>is damaged (%1)</source>
        <translation>est endommagé (%1)</translation>
    </message>
    <message>
        <source>Qt decodes it to an unexpected picture</source>
        <translation>Qt en tire une image inattendue</translation>
    </message>
    <message>
        <source>is not a file</source>
        <translation>n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>est vide</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>l&apos;image est vide</translation>
    </message>
    <message>
        <source>%1 are too many for a BMP file</source>
        <translation>%1, c&apos;est trop pour un fichier BMP</translation>
    </message>
    <message>
        <source>a part lies outside the picture</source>
        <translation>une partie est hors de l&apos;image</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>il n&apos;y a pas assez de mémoire</translation>
    </message>
    <message>
        <source>the picture was not written whole</source>
        <translation>l&apos;image n&apos;a pas été écrite en entier</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>l&apos;image n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>ne peut pas être lu</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>could not be saved</source>
        <translation>n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>could not be set aside</source>
        <translation>n&apos;a pas pu être mis de côté</translation>
    </message>
    <message>
        <source>is damaged</source>
        <translation>est endommagé</translation>
    </message>
    <message>
        <source>its path is not UTF-8 text, which Qt cannot write to</source>
        <translation>son chemin n&apos;est pas un texte UTF-8, où Qt ne sait pas écrire</translation>
    </message>
    <message>
        <source>nothing more could be written</source>
        <translation>plus rien n&apos;a pu être écrit</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The picture is too large: %1 x %2 pixels (at most %3 pixels)</source>
        <translation>L&apos;image est trop grande : %1 x %2 pixels (%3 pixels au plus)</translation>
    </message>
    <message>
        <source>Not enough memory for a picture of %1 x %2 pixels</source>
        <translation>Pas assez de mémoire pour une image de %1 x %2 pixels</translation>
    </message>
</context>
<context>
    <name>Fit</name>
    <message numerus="yes">
        <source>%n pieces</source>
        <translation>
            <numerusform>%n pièce</numerusform>
            <numerusform>%n pièces</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 X %2  %3 MB R= %4</source>
        <translation>%1 X %2  %3 Mo R= %4</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>None Found</source>
        <translation>Aucune trouvée</translation>
    </message>
    <message>
        <source>Picture %1/%2</source>
        <translation>Image %1/%2</translation>
    </message>
    <message>
        <source>Picture from<byte value="xd"/>
Clipboard</source>
        <translation>Image du<byte value="xd"/>
presse-papiers</translation>
    </message>
    <message numerus="yes">
        <source>Found %n files</source>
        <translation>
            <numerusform>%n fichier trouvé</numerusform>
            <numerusform>%n fichiers trouvés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>This game will not save its settings, an unfinished puzzle or records.</source>
        <translation>Ce jeu n&apos;enregistrera ni ses réglages, ni un puzzle inachevé, ni des records.</translation>
    </message>
    <message>
        <source>No JPEG Files in %1</source>
        <translation>Aucun fichier JPEG dans %1</translation>
    </message>
    <message>
        <source>Select a directory with JPEG image files.</source>
        <translation>Choisissez un dossier qui contient des images JPEG.</translation>
    </message>
    <message>
        <source>Picture Number wrong.  =%1</source>
        <translation>Numéro d&apos;image faux.  =%1</translation>
    </message>
    <message>
        <source>File Error with %1</source>
        <translation>Erreur de fichier avec %1</translation>
    </message>
    <message>
        <source>File Error with ClipBoard</source>
        <translation>Erreur avec le presse-papiers</translation>
    </message>
    <message>
        <source>The file holds %1 MB, more than the %2 MB of the largest photo the game reads.</source>
        <translation>Le fichier fait %1 Mo, plus que les %2 Mo de la plus grande photo que le jeu lit.</translation>
    </message>
    <message>
        <source>Old file not loaded</source>
        <translation>Ancien fichier non chargé</translation>
    </message>
    <message>
        <source>New Initialization File Created</source>
        <translation>Nouveau fichier de réglages créé</translation>
    </message>
    <message>
        <source>New Ini File</source>
        <translation>Nouveau fichier de réglages</translation>
    </message>
    <message>
        <source>Could not create Intialization File</source>
        <translation>Impossible de créer le fichier de réglages</translation>
    </message>
    <message>
        <source>Could not save the unfinished puzzle</source>
        <translation>Impossible d&apos;enregistrer le puzzle inachevé</translation>
    </message>
    <message>
        <source>The records file could not be read and was set aside as</source>
        <translation>Le fichier des records était illisible et a été mis de côté sous le nom</translation>
    </message>
    <message>
        <source>New records start now.</source>
        <translation>De nouveaux records commencent maintenant.</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>The records file could not be read, nor set aside</source>
        <translation>Le fichier des records était illisible et n&apos;a pas pu être mis de côté</translation>
    </message>
    <message>
        <source>Could not save the records</source>
        <translation>Impossible d&apos;enregistrer les records</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>Impossible d&apos;ouvrir %1</translation>
    </message>
    <message>
        <source>There is no such file or folder.</source>
        <translation>Ce fichier ou dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The folder cannot be read.</source>
        <translation>Le dossier est illisible.</translation>
    </message>
    <message>
        <source>Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.</source>
        <translation>Seule une photo JPEG (.jpg ou .jpeg) ou un dossier peut être ouvert.</translation>
    </message>
    <message>
        <source>The folder&apos;s path is longer than the %1 bytes the settings can keep.</source>
        <translation>Le chemin du dossier dépasse les %1 octets que les réglages peuvent garder.</translation>
    </message>
    <message>
        <source>A puzzle is being played, and it stays. To open the photo, click New Puzzle and open it again.</source>
        <translation>Un puzzle est en cours, et il reste. Pour ouvrir la photo, cliquez sur Nouveau puzzle et ouvrez-la de nouveau.</translation>
    </message>
    <message>
        <source>Another game (%1, process %2 on %3) holds %4.</source>
        <translation>Un autre jeu (%1, processus %2 sur %3) tient %4.</translation>
    </message>
    <message>
        <source>Another game holds %1.</source>
        <translation>Un autre jeu tient %1.</translation>
    </message>
    <message>
        <source>Cannot make the lock file %1: %2.</source>
        <translation>Impossible de créer le fichier de verrou %1 : %2.</translation>
    </message>
    <message>
        <source>A path of %1 bytes is too long to hand to it.</source>
        <translation>Un chemin de %1 octets est trop long pour lui être passé.</translation>
    </message>
    <message>
        <source>It did not answer.</source>
        <translation>Il n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>It does not listen for other starts.</source>
        <translation>Il n&apos;écoute pas les autres lancements.</translation>
    </message>
    <message>
        <source>Another program listens on %1.</source>
        <translation>Un autre programme écoute sur %1.</translation>
    </message>
    <message>
        <source>Cannot take over %1: %2.</source>
        <translation>Impossible de reprendre %1 : %2.</translation>
    </message>
    <message>
        <source>Cannot listen on %1: %2.</source>
        <translation>Impossible d&apos;écouter sur %1 : %2.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Une erreur inconnue s&apos;est produite.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message numerus="yes">
        <source>%n Moves<byte value="xd"/>
%1 %  %2</source>
        <translation>
            <numerusform>%n coup<byte value="xd"/>
%1 %  %2</numerusform>
            <numerusform>%n coups<byte value="xd"/>
%1 %  %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Left</source>
        <translation>
            <numerusform>Encore %n</numerusform>
            <numerusform>Encore %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Solved!</source>
        <translation>Résolu !</translation>
    </message>
    <message>
        <source>Pieces= %1</source>
        <translation>Pièces= %1</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message numerus="yes">
        <source>%n move</source>
        <translation>
            <numerusform>%n coup</numerusform>
            <numerusform>%n coups</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n moves</source>
        <translation>
            <numerusform>%n coup</numerusform>
            <numerusform>%n coups</numerusform>
        </translation>
    </message>
    <message>
        <source>par %1</source>
        <translation>par %1</translation>
    </message>
    <message>
        <source>best %1</source>
        <translation>record %1</translation>
    </message>
    <message>
        <source>new best!</source>
        <translation>nouveau record !</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>the file system refused it</source>
        <translation>le système de fichiers l&apos;a refusé</translation>
    </message>
</context>
<context>
    <name>StartSequence</name>
    <message>
        <source>Setup</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>Click Here<byte value="xd"/>
For Preview</source>
        <translation>Cliquer ici<byte value="xd"/>
pour l&apos;aperçu</translation>
    </message>
    <message>
        <source>Restored Picture= %1</source>
        <translation>Image reprise= %1</translation>
    </message>
</context>
<context>
    <name>morvane::PhotoChooser</name>
    <message numerus="yes">
        <source>%Ln photo</source>
        <translation>
            <numerusform>%Ln photo</numerusform>
            <numerusform>%Ln photos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos</source>
        <translation>
            <numerusform>%Ln photo</numerusform>
            <numerusform>%Ln photos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, picture %2 of %3</source>
        <translation>%1, image %2 sur %3</translation>
    </message>
    <message>
        <source>Another Folder…</source>
        <translation>Autre dossier…</translation>
    </message>
    <message>
        <source>Choose a Photo</source>
        <translation>Choisir une photo</translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation>Choisir une photo</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Chercher :</translation>
    </message>
    <message>
        <source>Find photos by name or folder</source>
        <translation>Chercher des photos par nom ou dossier</translation>
    </message>
    <message>
        <source>Type part of a name or folder</source>
        <translation>Tapez une partie d&apos;un nom ou d&apos;un dossier</translation>
    </message>
    <message>
        <source>Lists the photos of another folder</source>
        <translation>Montre les photos d&apos;un autre dossier</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Return or a double click chooses, Esc closes</source>
        <translation>Entrée ou un double-clic choisit, Échap ferme</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
</context>
<context>
    <name>morvane::RecordsView</name>
    <message>
        <source>Records</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>The best moves and times for each photo and grid</source>
        <translation>Les meilleurs coups et temps pour chaque photo et grille</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Best moves</source>
        <translation>Meilleurs coups</translation>
    </message>
    <message>
        <source>Best time</source>
        <translation>Meilleur temps</translation>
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
        <translation>inconnu</translation>
    </message>
    <message>
        <source>The records file could not be read, so the records start again with this game.</source>
        <translation>Le fichier des records était illisible : les records repartent de zéro avec cette partie.</translation>
    </message>
    <message>
        <source>No records yet.</source>
        <translation>Pas encore de records.</translation>
    </message>
</context>
<context>
    <name>morvane::TErrBox</name>
    <message>
        <source>Error Message</source>
        <translation>Message d&apos;erreur</translation>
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
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Puzzle Settings</source>
        <translation>Réglages du puzzle</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Use to select a new directory for photos</source>
        <translation>Choisit un nouveau dossier de photos</translation>
    </message>
    <message>
        <source>Search subdirictories for Photos.</source>
        <translation>Inclure les sous-dossiers.</translation>
    </message>
    <message>
        <source>Show Photos in Random Order</source>
        <translation>Photos au hasard</translation>
    </message>
    <message>
        <source>Move Grouped Pieces Together</source>
        <translation>Déplacer les groupes d&apos;un bloc</translation>
    </message>
    <message>
        <source>Lock Pieces that are in Place</source>
        <translation>Bloquer les pièces en place</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
</TS>
