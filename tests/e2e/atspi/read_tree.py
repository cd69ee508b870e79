#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running game on the accessibility bus as a screen reader does.

Lists the game's tree, then checks that every control of the panel is named,
has its role, can take the focus and can be pressed; presses the mode button
through its action and reads the board in play as a table of named cells;
makes a move and takes it back, and hears the cells renamed each time;
leaves through the Exit button's action. Prints what it finds; the exit
status is 1 on the first check that fails.

With a language (read_tree.py PID de), the game runs in that language with
a photo to open that is not there: the reader hears the error box by its
caption in the language, presses the mode button by its name and hears its
name in play, turns the grouped moves off in the settings dialog, puts every
piece home by clicks on the cells it reads, and hears the solved text."""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CONTROLS = {
    "Select": pyatspi.ROLE_PUSH_BUTTON,
    "Use Clipboard": pyatspi.ROLE_PUSH_BUTTON,
    "Previous photo": pyatspi.ROLE_PUSH_BUTTON,
    "Next photo": pyatspi.ROLE_PUSH_BUTTON,
    "Fewer pieces": pyatspi.ROLE_PUSH_BUTTON,
    "More pieces": pyatspi.ROLE_PUSH_BUTTON,
    "Click For Help Page": pyatspi.ROLE_PUSH_BUTTON,
    "Settings": pyatspi.ROLE_PUSH_BUTTON,
    "Sound": pyatspi.ROLE_CHECK_BOX,
    "Good frames": pyatspi.ROLE_CHECK_BOX,
    "Exit": pyatspi.ROLE_PUSH_BUTTON,
}
CELL = re.compile(r"^Row (\d+), column (\d+): piece (\d+), (in place|out of place)(, locked)?(, selected)?$")

# What the reader hears of the game in each language of its own; the cell's
# name as the CELL pattern reads it in English.
LANGUAGES = {
    "de": {"OK": "OK", "Error Message": "Fehlermeldung", "Select": "Auswählen", "New Puzzle": "Neues Puzzle",
           "Fewer pieces": "Weniger Teile", "Settings": "Einstellungen",
           "Move Grouped Pieces Together": "Gruppen gemeinsam bewegen", "Done": "Fertig",
           "Puzzle board": "Puzzlebrett", "Solved!": "Gelöst!", "Exit": "Beenden",
           "cell": r"^Zeile (\d+), Spalte (\d+): Teil (\d+), (am Platz|nicht am Platz)(, gesperrt)?(, ausgewählt)?$"},
    "fr": {"OK": "OK", "Error Message": "Message d'erreur", "Select": "Choisir", "New Puzzle": "Nouveau puzzle",
           "Fewer pieces": "Moins de pièces", "Settings": "Réglages",
           "Move Grouped Pieces Together": "Déplacer les groupes d'un bloc", "Done": "Terminé",
           "Puzzle board": "Plateau du puzzle", "Solved!": "Résolu !", "Exit": "Quitter",
           "cell": r"^Ligne (\d+), colonne (\d+) : pièce (\d+), (à sa place|pas à sa place)(, bloquée)?"
                   r"(, sélectionnée)?$"},
    "es": {"OK": "Aceptar", "Error Message": "Mensaje de error", "Select": "Elegir", "New Puzzle": "Nuevo puzle",
           "Fewer pieces": "Menos piezas", "Settings": "Ajustes",
           "Move Grouped Pieces Together": "Mover los grupos juntos", "Done": "Listo",
           "Puzzle board": "Tablero del puzle", "Solved!": "¡Resuelto!", "Exit": "Salir",
           "cell": r"^Fila (\d+), columna (\d+): pieza (\d+), (en su sitio|fuera de su sitio)(, bloqueada)?"
                   r"(, seleccionada)?$"},
}


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)


def wait_for(find, what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the reader while the game starts
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise Failed("never found: " + what)


def walk(node, depth=0):
    if node is None:
        return
    yield node, depth
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, name, role=None, shown=True):
    for node, _ in walk(root):
        if node.name == name and (role is None or node.getRole() == role) and (not shown or showing(node)):
            return node
    return None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "toggle"):
            check(action.doAction(i), "the press action of %r failed" % node.name)
            return
    raise Failed("%r has no press action: %s" % (node.name, action_names(node)))


def game_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def click(cell):
    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], check=True)


def select(cell, selected, what):
    """A click that selects the cell's piece. The window manager may take a
    first click on the window to raise it, so a click that selects nothing is
    made once more; but a loaded machine may also tell of the selection late,
    and a second click then would take it back. So the second click comes only
    once the first has had ample time to be heard."""
    for attempt in range(2):
        click(cell)
        try:
            wait_for(lambda: selected(cell), what, seconds=15)
            return
        except Failed:
            pass
    raise Failed("piece never selected: " + what)


def movable_pair(table, rows, cols):
    """Two cells whose pieces a click and a click exchange, and nothing more:
    out of place (so not locked) and in no group, that is, no neighbour holds
    the piece that fits beside it."""
    piece = [[int(CELL.match(table.getAccessibleAt(r, c).name).group(3)) for c in range(cols)]
             for r in range(rows)]

    def alone(r, c):
        home = divmod(piece[r][c] - 1, cols)
        if home == (r, c):
            return False
        for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if 0 <= r + dr < rows and 0 <= c + dc < cols:
                if divmod(piece[r + dr][c + dc] - 1, cols) == (home[0] + dr, home[1] + dc):
                    return False
        return True

    cells = [(r, c) for r in range(rows) for c in range(cols) if alone(r, c)]
    check(len(cells) >= 2, "no two cells of the deal move alone")
    return cells[0], cells[1]


def hear(act, expected, label, what):
    """Runs act and listens until the reader has heard a cell of the table
    named as each of expected begins (and the count label, when it must
    speak), or for 15 seconds; then checks that it did."""
    heard = []
    loop = GLib.MainLoop()

    def cells():
        return {name.split(",", 2)[0] + "," + name.split(",", 2)[1] for role, name in heard
                if role == pyatspi.ROLE_TABLE_CELL}

    def on_name(event):
        heard.append((event.source.getRole(), event.source.name))
        if expected <= cells() and (not label or any(role == pyatspi.ROLE_LABEL for role, _ in heard)):
            loop.quit()

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    act()
    GLib.timeout_add_seconds(15, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
    print("--- heard after %s" % what)
    for role, name in heard:
        print("  %s %r" % (role, name))
    names = [name for role, name in heard if role == pyatspi.ROLE_TABLE_CELL]
    for want in expected:
        check(any(name.startswith(want + ",") for name in names), "never heard %r after %s" % (want, what))
    if label:
        check(any(role == pyatspi.ROLE_LABEL for role, _ in heard), "the count label said nothing")


def move_is_heard(table, rows, cols):
    """Two clicks on cells the table places exchange their pieces; the reader
    hears the new names of both cells and of the count label. Ctrl+Z takes
    the move back, and the reader hears both cells as they were."""
    (ar, ac), (br, bc) = movable_pair(table, rows, cols)
    a, b = table.getAccessibleAt(ar, ac), table.getAccessibleAt(br, bc)
    piece = lambda cell: int(CELL.match(cell.name).group(3))
    named = lambda r, c, p: "Row %d, column %d: piece %d" % (r + 1, c + 1, p)
    before = {named(ar, ac, piece(a)), named(br, bc, piece(b))}
    after = {named(ar, ac, piece(b)), named(br, bc, piece(a))}

    def move():
        select(a, lambda cell: cell.name.endswith(", selected"), "the first cell selected")
        click(b)

    hear(move, after, True, "the move")
    hear(lambda: subprocess.run(["xdotool", "key", "ctrl+z"], check=True), before, False, "Ctrl+Z")


def list_tree(root):
    for node, depth in walk(root):
        states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates()
                        if s in (pyatspi.STATE_CHECKED, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SHOWING))
        print("%s%s %r actions=%s %s" % ("  " * depth, node.getRoleName(), node.name, action_names(node),
                                         " ".join(states)))


def main(pid):
    app = wait_for(lambda: game_app(pid), "the game on the accessibility bus")
    # A first start asks about the new settings file; its OK is pressed as a
    # screen reader's user would press it.
    ok = wait_for(lambda: find(app, "OK", pyatspi.ROLE_PUSH_BUTTON) or find(app, "Exit", pyatspi.ROLE_PUSH_BUTTON),
                  "the first start's box or the main window")
    if ok.name == "OK":
        press(ok)
    window = wait_for(lambda: find(app, "Select", pyatspi.ROLE_PUSH_BUTTON) and app, "the main window in setup")
    print("--- the game's tree in setup")
    list_tree(window)

    for name, role in CONTROLS.items():
        node = find(window, name)
        check(node is not None, "no control named %r on show" % name)
        check(node.getRole() == role, "%r is a %s" % (name, node.getRoleName()))
        check(node.getState().contains(pyatspi.STATE_FOCUSABLE), "%r cannot take the focus" % name)
        check(any(a.lower() in ("press", "click") for a in action_names(node)),
              "%r has no press action: %s" % (name, action_names(node)))
    for node, _ in walk(window):
        if showing(node) and node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX):
            check(node.name, "an unnamed %s" % node.getRoleName())

    # A toggle's state follows its press: the sound switched and back.
    for _ in range(2):
        sound = find(window, "Sound", pyatspi.ROLE_CHECK_BOX)
        on = sound.getState().contains(pyatspi.STATE_CHECKED)
        press(sound)
        wait_for(lambda: find(window, "Sound", pyatspi.ROLE_CHECK_BOX).getState().contains(pyatspi.STATE_CHECKED)
                 != on, "the sound check box switched by its press")

    press(find(window, "Select", pyatspi.ROLE_PUSH_BUTTON))
    wait_for(lambda: find(window, "New Puzzle", pyatspi.ROLE_PUSH_BUTTON), "the mode button's caption in play")
    board = wait_for(lambda: find(window, "Puzzle board", pyatspi.ROLE_TABLE), "the board as a table in play")
    table = board.queryTable()
    rows, cols = table.nRows, table.nColumns
    print("--- the board: %d rows x %d columns" % (rows, cols))
    check(rows >= 4 and cols >= 4, "a board of %d x %d" % (rows, cols))
    check(board.childCount == rows * cols, "%d cells on a board of %d x %d" % (board.childCount, rows, cols))
    pieces = []
    for r in range(rows):
        for c in range(cols):
            cell = table.getAccessibleAt(r, c)
            check(cell is not None, "no cell at %d, %d" % (r, c))
            print("  " + cell.name)
            check(cell.getRole() == pyatspi.ROLE_TABLE_CELL, "cell %d, %d is a %s" % (r, c, cell.getRoleName()))
            m = CELL.match(cell.name)
            check(m is not None, "cell %d, %d is named %r" % (r, c, cell.name))
            check((int(m.group(1)), int(m.group(2))) == (r + 1, c + 1), "cell %d, %d says %r" % (r, c, cell.name))
            piece = int(m.group(3))
            check((m.group(4) == "in place") == (piece == r * cols + c + 1), "%r" % cell.name)
            pieces.append(piece)
    check(sorted(pieces) == list(range(1, rows * cols + 1)), "the pieces are not one of each")
    check(any(CELL.match(table.getAccessibleAt(r, c).name).group(4) == "out of place"
              for r in range(rows) for c in range(cols)), "a fresh deal with every piece in place")

    move_is_heard(table, rows, cols)

    press(find(window, "Exit", pyatspi.ROLE_PUSH_BUTTON))
    print("--- every check passed")


def in_language(pid, language):
    words = LANGUAGES[language]
    cell_name = re.compile(words["cell"])
    app = wait_for(lambda: game_app(pid), "the game on the accessibility bus")

    # The first start's box comes first, then the error box for the photo
    # that is not there: its caption is the language's.
    def error_box():
        box = find(app, words["Error Message"], pyatspi.ROLE_DIALOG)
        if box:
            return box
        ok = find(app, words["OK"], pyatspi.ROLE_PUSH_BUTTON)
        if ok:
            press(ok)
        return None

    box = wait_for(error_box, "the error box named %r" % words["Error Message"])
    print("--- the error box: %r" % box.name)
    press(wait_for(lambda: find(box, words["OK"], pyatspi.ROLE_PUSH_BUTTON), "the error box's OK"))
    window = wait_for(lambda: find(app, words["Select"], pyatspi.ROLE_PUSH_BUTTON) and app,
                      "the mode button named %r in setup" % words["Select"])
    list_tree(window)

    # The fewest pieces, and single pieces that move alone.
    fewer = find(window, words["Fewer pieces"], pyatspi.ROLE_PUSH_BUTTON)
    for _ in range(12):
        press(fewer)
    # The dialog runs modal inside the press: a click, so that the action's
    # answer does not wait for the dialog to close.
    click(find(window, words["Settings"], pyatspi.ROLE_PUSH_BUTTON))
    grouped = wait_for(lambda: find(app, words["Move Grouped Pieces Together"], pyatspi.ROLE_CHECK_BOX),
                       "the settings dialog's grouped moves")
    if grouped.getState().contains(pyatspi.STATE_CHECKED):
        press(grouped)
        wait_for(lambda: not grouped.getState().contains(pyatspi.STATE_CHECKED), "the grouped moves off")
    press(find(app, words["Done"], pyatspi.ROLE_PUSH_BUTTON))
    # A button's press action lets the button up a moment later: until then
    # the dialog is open, and a click on the window behind it is lost.
    wait_for(lambda: not find(app, words["Move Grouped Pieces Together"], pyatspi.ROLE_CHECK_BOX),
             "the settings dialog closed")

    press(wait_for(lambda: find(window, words["Select"], pyatspi.ROLE_PUSH_BUTTON), "the mode button"))
    wait_for(lambda: find(window, words["New Puzzle"], pyatspi.ROLE_PUSH_BUTTON),
             "the mode button named %r in play" % words["New Puzzle"])
    board = wait_for(lambda: find(window, words["Puzzle board"], pyatspi.ROLE_TABLE), "the board in play")
    table = board.queryTable()
    rows, cols = table.nRows, table.nColumns
    print("--- the board: %d rows x %d columns" % (rows, cols))
    check(rows * cols <= 25, "a board of %d x %d after the fewest pieces" % (rows, cols))

    def piece_at(index):
        name = table.getAccessibleAt(index // cols, index % cols).name
        m = cell_name.match(name)
        check(m is not None, "a cell named %r" % name)
        return int(m.group(3)) - 1

    # Each piece sent home in turn: a click on it, a click on its home.
    for home in range(rows * cols):
        if piece_at(home) == home:
            continue
        at = next(i for i in range(rows * cols) if piece_at(i) == home)
        source = table.getAccessibleAt(at // cols, at % cols)
        select(source, lambda cell: cell_name.match(cell.name).group(6), "piece %d" % (home + 1))
        click(table.getAccessibleAt(home // cols, home % cols))
        wait_for(lambda: piece_at(home) == home, "piece %d home" % (home + 1), seconds=10)

    solved = wait_for(lambda: find(window, words["Solved!"], pyatspi.ROLE_LABEL),
                      "the solved text %r" % words["Solved!"])
    print("--- the count label: %r" % solved.name)
    press(find(window, words["Exit"], pyatspi.ROLE_PUSH_BUTTON))
    print("--- every check passed in %s" % language)


if __name__ == "__main__":
    try:
        if len(sys.argv) > 2:
            in_language(int(sys.argv[1]), sys.argv[2])
        else:
            main(int(sys.argv[1]))
    except Failed as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
