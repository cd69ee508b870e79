<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>Puzzle board</source>
        <translation>Tablero del puzle</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Columna %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Fila %1</translation>
    </message>
    <message>
        <source>Row %1, column %2: piece %3, %4</source>
        <translation>Fila %1, columna %2: pieza %3, %4</translation>
    </message>
    <message>
        <source>in place</source>
        <translation>en su sitio</translation>
    </message>
    <message>
        <source>out of place</source>
        <translation>fuera de su sitio</translation>
    </message>
    <message>
        <source>, locked</source>
        <translation>, bloqueada</translation>
    </message>
    <message>
        <source>, selected</source>
        <translation>, seleccionada</translation>
    </message>
</context>
<context>
    <name>Board</name>
    <message>
        <source>Mixed</source>
        <translation>Mezclado</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Ordenado</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Click For Help Page</source>
        <translation>Abrir la ayuda</translation>
    </message>
    <message>
        <source>Use Clipboard</source>
        <translation>Portapapeles</translation>
    </message>
    <message>
        <source>Puzzle Size Selector</source>
        <translation>Tamaño del puzle</translation>
    </message>
    <message>
        <source>Click Here For Preview</source>
        <translation>Clic aquí para la vista previa</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Highlight the pieces that are in place</source>
        <translation>Resaltar las piezas que están en su sitio</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>New Puzzle</source>
        <translation>Nuevo puzle</translation>
    </message>
    <message>
        <source>Previous photo</source>
        <translation>Foto anterior</translation>
    </message>
    <message>
        <source>Next photo</source>
        <translation>Foto siguiente</translation>
    </message>
    <message>
        <source>Fewer pieces</source>
        <translation>Menos piezas</translation>
    </message>
    <message>
        <source>More pieces</source>
        <translation>Más piezas</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Piece numbers</source>
        <translation>Números de las piezas</translation>
    </message>
    <message>
        <source>Good frames</source>
        <translation>Marcos de las piezas en su sitio</translation>
    </message>
    <message>
        <source>Small preview</source>
        <translation>Vista previa pequeña</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Photo selector</source>
        <translation>Selector de fotos</translation>
    </message>
    <message>
        <source>Puzzle size selector</source>
        <translation>Selector del tamaño del puzle</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 píxeles</translation>
    </message>
    <message>
        <source>is not a BMP picture</source>
        <translation>no es una imagen BMP</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>el archivo termina dentro de su cabecera</translation>
    </message>
    <message>
        <source>is not a BMP picture the game can read</source>
        <translation>no es una imagen BMP que el juego pueda leer</translation>
    </message>
    <message>
        <source>its header has an unknown size (%1 bytes)</source>
        <translation>su cabecera tiene un tamaño desconocido (%1 bytes)</translation>
    </message>
    <message>
        <source>it declares %1 colour planes where a BMP picture has 1</source>
        <translation>declara %1 planos de color donde una imagen BMP tiene 1</translation>
    </message>
    <message>
        <source>it declares a size of %1</source>
        <translation>declara un tamaño de %1</translation>
    </message>
    <message>
        <source>is too large</source>
        <translation>es demasiado grande</translation>
    </message>
    <message>
        <source>%1, more than the %2 pixels the game reads</source>
        <translation>%1, más que los %2 píxeles que lee el juego</translation>
    </message>
    <message>
        <source>has an unsupported colour depth (%1 bits per pixel)</source>
        <translation>tiene una profundidad de color que el juego no admite (%1 bits por píxel)</translation>
    </message>
    <message>
        <source>uses a compression the game cannot read (type %1)</source>
        <translation>usa una compresión que el juego no sabe leer (tipo %1)</translation>
    </message>
    <message>
        <source>its compression (type %1) does not go with %2 bits per pixel</source>
        <translation>su compresión (tipo %1) no corresponde a %2 bits por píxel</translation>
    </message>
    <message>
        <source>its pixel data starts inside its header</source>
        <translation>sus píxeles empiezan dentro de su cabecera</translation>
    </message>
    <message>
        <source>its pixel data starts past the end of the file</source>
        <translation>sus píxeles empiezan después del final del archivo</translation>
    </message>
    <message>
        <source>the file ends before its pixels do</source>
        <translation>el archivo termina antes que sus píxeles</translation>
    </message>
    <message>
        <source>there is not enough memory for %1</source>
        <translation>no hay memoria suficiente para %1</translation>
    </message>
    <message>
        <source>is damaged (%1)</source>
        <translation>está dañado (%1)</translation>
    </message>
    <message>
        <source>Qt decodes it to an unexpected picture</source>
        <translation>Qt lo lee como una imagen inesperada</translation>
    </message>
    <message>
        <source>is not a file</source>
        <translation>no es un archivo</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>está vacío</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>la imagen está vacía</translation>
    </message>
    <message>
        <source>%1 are too many for a BMP file</source>
        <translation>%1 son demasiados para un archivo BMP</translation>
    </message>
    <message>
        <source>a part lies outside the picture</source>
        <translation>una parte queda fuera de la imagen</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>no hay memoria suficiente</translation>
    </message>
    <message>
        <source>the picture was not written whole</source>
        <translation>la imagen no se escribió entera</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>no se pudo escribir la imagen</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>no se puede abrir</translation>
    </message>
    <message>
        <source>could not be saved</source>
        <translation>no se pudo guardar</translation>
    </message>
    <message>
        <source>could not be set aside</source>
        <translation>no se pudo apartar</translation>
    </message>
    <message>
        <source>is damaged</source>
        <translation>está dañado</translation>
    </message>
    <message>
        <source>its path is not UTF-8 text, which Qt cannot write to</source>
        <translation>su ruta no es texto UTF-8, y Qt no puede escribir en ella</translation>
    </message>
    <message>
        <source>nothing more could be written</source>
        <translation>no se pudo escribir nada más</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>The picture is too large: %1 x %2 pixels (at most %3 pixels)</source>
        <translation>La imagen es demasiado grande: %1 x %2 píxeles (como mucho %3 píxeles)</translation>
    </message>
    <message>
        <source>Not enough memory for a picture of %1 x %2 pixels</source>
        <translation>No hay memoria suficiente para una imagen de %1 x %2 píxeles</translation>
    </message>
</context>
<context>
    <name>Fit</name>
    <message numerus="yes">
        <source>%n pieces</source>
        <translation>
            <numerusform>%n pieza</numerusform>
            <numerusform>%n piezas</numerusform>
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
        <translation>No se encontró ninguna</translation>
    </message>
    <message>
        <source>Picture %1/%2</source>
        <translation>Imagen %1/%2</translation>
    </message>
    <message>
        <source>Picture from<byte value="xd"/>
Clipboard</source>
        <translation>Imagen del<byte value="xd"/>
portapapeles</translation>
    </message>
    <message numerus="yes">
        <source>Found %n files</source>
        <translation>
            <numerusform>%n archivo encontrado</numerusform>
            <numerusform>%n archivos encontrados</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>This game will not save its settings, an unfinished puzzle or records.</source>
        <translation>Este juego no guardará sus ajustes, ni un puzle sin terminar, ni récords.</translation>
    </message>
    <message>
        <source>No JPEG Files in %1</source>
        <translation>No hay archivos JPEG en %1</translation>
    </message>
    <message>
        <source>Select a directory with JPEG image files.</source>
        <translation>Elija una carpeta con imágenes JPEG.</translation>
    </message>
    <message>
        <source>Picture Number wrong.  =%1</source>
        <translation>Número de imagen erróneo.  =%1</translation>
    </message>
    <message>
        <source>File Error with %1</source>
        <translation>Error de archivo con %1</translation>
    </message>
    <message>
        <source>File Error with ClipBoard</source>
        <translation>Error con el portapapeles</translation>
    </message>
    <message>
        <source>The file holds %1 MB, more than the %2 MB of the largest photo the game reads.</source>
        <translation>El archivo ocupa %1 MB, más que los %2 MB de la foto más grande que lee el juego.</translation>
    </message>
    <message>
        <source>Old file not loaded</source>
        <translation>Archivo antiguo no cargado</translation>
    </message>
    <message>
        <source>New Initialization File Created</source>
        <translation>Nuevo archivo de ajustes creado</translation>
    </message>
    <message>
        <source>New Ini File</source>
        <translation>Nuevo archivo de ajustes</translation>
    </message>
    <message>
        <source>Could not create Intialization File</source>
        <translation>No se pudo crear el archivo de ajustes</translation>
    </message>
    <message>
        <source>Could not save the unfinished puzzle</source>
        <translation>No se pudo guardar el puzle sin terminar</translation>
    </message>
    <message>
        <source>The records file could not be read and was set aside as</source>
        <translation>El archivo de récords no se pudo leer y se apartó como</translation>
    </message>
    <message>
        <source>New records start now.</source>
        <translation>Ahora empiezan récords nuevos.</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Récords</translation>
    </message>
    <message>
        <source>The records file could not be read, nor set aside</source>
        <translation>El archivo de récords no se pudo leer ni apartar</translation>
    </message>
    <message>
        <source>Could not save the records</source>
        <translation>No se pudieron guardar los récords</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>No se puede abrir %1</translation>
    </message>
    <message>
        <source>There is no such file or folder.</source>
        <translation>No existe ese archivo o carpeta.</translation>
    </message>
    <message>
        <source>The folder cannot be read.</source>
        <translation>La carpeta no se puede leer.</translation>
    </message>
    <message>
        <source>Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.</source>
        <translation>Solo se puede abrir una foto JPEG (.jpg o .jpeg) o una carpeta.</translation>
    </message>
    <message>
        <source>The folder&apos;s path is longer than the %1 bytes the settings can keep.</source>
        <translation>La ruta de la carpeta es más larga que los %1 bytes que caben en los ajustes.</translation>
    </message>
    <message>
        <source>A puzzle is being played, and it stays. To open the photo, click New Puzzle and open it again.</source>
        <translation>Hay un puzle en juego, y se queda. Para abrir la foto, pulse Nuevo puzle y ábrala otra vez.</translation>
    </message>
    <message>
        <source>Another game (%1, process %2 on %3) holds %4.</source>
        <translation>Otro juego (%1, proceso %2 en %3) tiene %4.</translation>
    </message>
    <message>
        <source>Another game holds %1.</source>
        <translation>Otro juego tiene %1.</translation>
    </message>
    <message>
        <source>Cannot make the lock file %1: %2.</source>
        <translation>No se puede crear el archivo de bloqueo %1: %2.</translation>
    </message>
    <message>
        <source>A path of %1 bytes is too long to hand to it.</source>
        <translation>Una ruta de %1 bytes es demasiado larga para pasársela.</translation>
    </message>
    <message>
        <source>It did not answer.</source>
        <translation>No respondió.</translation>
    </message>
    <message>
        <source>It does not listen for other starts.</source>
        <translation>No atiende a otros arranques.</translation>
    </message>
    <message>
        <source>Another program listens on %1.</source>
        <translation>Otro programa escucha en %1.</translation>
    </message>
    <message>
        <source>Cannot take over %1: %2.</source>
        <translation>No se puede tomar %1: %2.</translation>
    </message>
    <message>
        <source>Cannot listen on %1: %2.</source>
        <translation>No se puede escuchar en %1: %2.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Se produjo un error desconocido.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message numerus="yes">
        <source>%n Moves<byte value="xd"/>
%1 %  %2</source>
        <translation>
            <numerusform>%n jugada<byte value="xd"/>
%1 %  %2</numerusform>
            <numerusform>%n jugadas<byte value="xd"/>
%1 %  %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Left</source>
        <translation>
            <numerusform>Queda %n</numerusform>
            <numerusform>Quedan %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Solved!</source>
        <translation>¡Resuelto!</translation>
    </message>
    <message>
        <source>Pieces= %1</source>
        <translation>Piezas= %1</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message numerus="yes">
        <source>%n move</source>
        <translation>
            <numerusform>%n jugada</numerusform>
            <numerusform>%n jugadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n moves</source>
        <translation>
            <numerusform>%n jugada</numerusform>
            <numerusform>%n jugadas</numerusform>
        </translation>
    </message>
    <message>
        <source>par %1</source>
        <translation>par %1</translation>
    </message>
    <message>
        <source>best %1</source>
        <translation>récord %1</translation>
    </message>
    <message>
        <source>new best!</source>
        <translation>¡nuevo récord!</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>the file system refused it</source>
        <translation>el sistema de archivos lo rechazó</translation>
    </message>
</context>
<context>
    <name>StartSequence</name>
    <message>
        <source>Setup</source>
        <translation>Preparación</translation>
    </message>
    <message>
        <source>Click Here<byte value="xd"/>
For Preview</source>
        <translation>Clic aquí para<byte value="xd"/>
la vista previa</translation>
    </message>
    <message>
        <source>Restored Picture= %1</source>
        <translation>Imagen retomada= %1</translation>
    </message>
</context>
<context>
    <name>morvane::PhotoChooser</name>
    <message numerus="yes">
        <source>%Ln photo</source>
        <translation>
            <numerusform>%Ln foto</numerusform>
            <numerusform>%Ln fotos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos</source>
        <translation>
            <numerusform>%Ln foto</numerusform>
            <numerusform>%Ln fotos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, picture %2 of %3</source>
        <translation>%1, imagen %2 de %3</translation>
    </message>
    <message>
        <source>Another Folder…</source>
        <translation>Otra carpeta…</translation>
    </message>
    <message>
        <source>Choose a Photo</source>
        <translation>Elegir una foto</translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation>Elegir una foto</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>Find photos by name or folder</source>
        <translation>Buscar fotos por nombre o carpeta</translation>
    </message>
    <message>
        <source>Type part of a name or folder</source>
        <translation>Escriba parte de un nombre o carpeta</translation>
    </message>
    <message>
        <source>Lists the photos of another folder</source>
        <translation>Muestra las fotos de otra carpeta</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Return or a double click chooses, Esc closes</source>
        <translation>Intro o un doble clic elige, Esc cierra</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>morvane::RecordsView</name>
    <message>
        <source>Records</source>
        <translation>Récords</translation>
    </message>
    <message>
        <source>The best moves and times for each photo and grid</source>
        <translation>Las mejores jugadas y tiempos de cada foto y cuadrícula</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Cuadrícula</translation>
    </message>
    <message>
        <source>Best moves</source>
        <translation>Mejores jugadas</translation>
    </message>
    <message>
        <source>Best time</source>
        <translation>Mejor tiempo</translation>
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
        <translation>desconocido</translation>
    </message>
    <message>
        <source>The records file could not be read, so the records start again with this game.</source>
        <translation>El archivo de récords no se pudo leer, así que los récords empiezan de nuevo con esta partida.</translation>
    </message>
    <message>
        <source>No records yet.</source>
        <translation>Todavía no hay récords.</translation>
    </message>
</context>
<context>
    <name>morvane::TErrBox</name>
    <message>
        <source>Error Message</source>
        <translation>Mensaje de error</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>morvane::TFSettings</name>
    <message>
        <source>FSettings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Puzzle Settings</source>
        <translation>Ajustes del puzle</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message>
        <source>Use to select a new directory for photos</source>
        <translation>Elige una carpeta nueva para las fotos</translation>
    </message>
    <message>
        <source>Search subdirictories for Photos.</source>
        <translation>Buscar también en subcarpetas.</translation>
    </message>
    <message>
        <source>Show Photos in Random Order</source>
        <translation>Fotos en orden aleatorio</translation>
    </message>
    <message>
        <source>Move Grouped Pieces Together</source>
        <translation>Mover los grupos juntos</translation>
    </message>
    <message>
        <source>Lock Pieces that are in Place</source>
        <translation>Fijar las piezas en su sitio</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
</TS>
