#!/usr/bin/python3
"""The Qt window as a screen reader and a keyboard user meet it: its
accessible tree through AT-SPI (every focusable object named, the windows
called windows, the labels tied to their controls, the help's headings and
links), and every action done from the keyboard alone (xdotool), in both run
modes.

    accessibility_check.sh WINDOW_EXE SOURCE_DIR

Runs under Xvfb with a private session bus (accessibility_check.sh sets them
up); the accessibility bus is started by the session bus on demand.
With THT_A11Y_REPORT=FILE, the trees and the walks are written there.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

EXE = SOURCE = None  # from the command line
CAPTION = "Exportar e importar datos entre Horalina y TUXA"
REPORT = []

# The order of Tab, by accessible name, in each mode: the form's tab order.
EXPORT_OK = "OK: Transformar datos desde TUXA hacia Horalina"
IMPORT_OK = "OK: Transformar datos desde Horalina hacia TUXA"
FOLDERS = "Carpeta en la que se encuentran los Ficheros TXT de TUXA"
WALK = [EXPORT_OK, IMPORT_OK, "Salir", "F1 AYUDA", FOLDERS, "Unidad de la carpeta", "Restaurar..."]
WALK_EXPORTAR = [EXPORT_OK, "Salir", "F1 AYUDA", FOLDERS, "Unidad de la carpeta"]


def wait(what, seconds=20, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(step)
    return None


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # an object that went away while we walked
        return []


def walk(node, depth=0):
    yield node, depth
    for child in children(node):
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return node.getState()


def spoken(node):
    """What a screen reader calls an object: its own name, else the labels tied to it; a combo box,
    whose name is its value, by its labels."""
    if node.name and node.getRole() != pyatspi.ROLE_COMBO_BOX:
        return node.name
    ties = [r.getTarget(i).name for r in node.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
    return " ".join(ties) if ties else node.name


def labels_for(node, root):
    """The labels that say they name this object."""
    return [n.name for n, _ in walk(root) if any(
        r.getRelationType() == pyatspi.RELATION_LABEL_FOR and any(r.getTarget(i) == node for i in range(r.getNTargets()))
        for r in n.getRelationSet())]


def is_shown(node):
    return states(node).contains(pyatspi.STATE_SHOWING)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def key(*keys):
    for k in keys:
        xdotool("key", "--clearmodifiers", k)
        time.sleep(0.15)


class Window:
    """The window started in a folder, with its Horalina folder and its status file in temporary folders."""

    def __init__(self, work, *arguments):
        self.work = work
        # A copy of the program: in command-line mode it writes Horalina.ini beside itself.
        program = os.path.join(work, "bin", "transhoralotuxa")
        os.makedirs(os.path.dirname(program), exist_ok=True)
        shutil.copy(EXE, program)
        env = dict(os.environ, HORALINA_HTEMP=os.path.join(work, "htemp"), HOME=work,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        # The accessibility bus and its registry up before the window looks for them.
        pyatspi.Registry.getDesktop(0).childCount
        self.process = subprocess.Popen([program, *arguments], cwd=os.path.join(work, "escuela"), env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.app = wait(self.find_app, 60)
        if not self.app:
            raise AssertionError("the window did not appear on the accessibility bus")
        self.frame = wait(lambda: self.window(CAPTION), 20)
        if not self.frame:
            raise AssertionError("no window called " + CAPTION)
        self.activate()

    def activate(self):
        """Gives the window the keyboard, as a window manager would when it is clicked."""
        ids = wait(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", CAPTION],
                                          capture_output=True, text=True).stdout.split(), 20)
        xdotool("windowfocus", "--sync", ids[0])
        wait(lambda: self.focused() is not None, 10)

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def window(self, name):
        for w in children(self.app):
            if w is not None and w.name == name:
                return w
        return None

    def windows(self):
        return [w for w in children(self.app) if w is not None]

    def focused(self):
        for w in self.windows():
            for node, _ in walk(w):
                # A list's current line keeps its focused state after the list has lost the focus.
                if states(node).contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_LIST_ITEM:
                    return node
        return None

    def focused_name(self):
        node = self.focused()
        return spoken(node) if node is not None else None

    def named(self, name, root=None, role=None):
        for node, _ in walk(root or self.frame):
            if spoken(node) == name and (role is None or node.getRole() == role):
                node.clearCache()  # its description follows the folder
                return node
        return None

    def tree(self, root):
        lines = []
        for node, depth in walk(root):
            if not is_shown(node) and depth > 0:
                continue
            mark = " [focusable]" if states(node).contains(pyatspi.STATE_FOCUSABLE) else ""
            description = f" — {node.description}" if node.description else ""
            said = spoken(node)
            tie = f" (labelled by \"{said}\")" if said != node.name else ""
            lines.append(f"{'  ' * depth}{node.getRoleName()}: \"{node.name}\"{tie}{description}{mark}")
        return lines

    def tab_walk(self, count):
        names = []
        for _ in range(count):
            before = self.focused()
            key("Tab")
            wait(lambda: self.focused() is not None and self.focused() != before, 5)
            names.append(self.focused_name())
        return names

    def focus_on(self, name):
        for _ in range(12):
            if self.focused_name() == name:
                return
            key("Tab")
        raise AssertionError(f"Tab never reaches {name}")

    def gone(self, seconds=20):
        try:
            self.process.wait(timeout=seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tht-a11y-")
        shutil.copytree(os.path.join(SOURCE, "examples", "escuela"), os.path.join(self.work, "escuela"))
        os.makedirs(os.path.join(self.work, "htemp"))
        os.makedirs(os.path.join(self.work, "escuela", "otra"))  # a folder to open in the list
        self.windows = []

    def tearDown(self):
        for w in self.windows:
            w.end()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, *arguments):
        w = Window(self.work, *arguments)
        self.windows.append(w)
        return w

    def assertNamed(self, w, root):
        """Every focusable object that is shown has a name; windows are windows."""
        for node, _ in walk(root):
            if states(node).contains(pyatspi.STATE_FOCUSABLE) and is_shown(node):
                self.assertTrue(spoken(node).strip(), f"a focusable {node.getRoleName()} without a name")
            self.assertNotEqual(node.getRoleName(), "filler" if node is root else None)
        self.assertIn(root.getRole(), (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG,
                                      pyatspi.ROLE_ALERT))

    def assertTabWalk(self, w, title, order):
        """The focus starts on the first control; Tab visits every control once, in the form's
        order, and comes round again."""
        self.assertEqual(w.focused_name(), order[0])
        walked = w.tab_walk(len(order))
        REPORT.append(f"== {title}: Tab from the first control")
        REPORT.append(" -> ".join(order[:1] + walked))
        self.assertEqual(walked, order[1:] + order[:1])

    def boxes(self, w, title_part=None):
        """The dialogs and alerts open now."""
        return [x for x in w.windows() if x.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                and is_shown(x) and (title_part is None or title_part in x.name)]

    def test_interactive_tree_names_and_every_action_by_keyboard(self):
        w = self.start()
        self.assertNamed(w, w.frame)
        REPORT.append("== interactive window: accessible tree")
        REPORT.extend(w.tree(w.frame))
        # The labels that name the list and the folder shown are tied to them.
        folders = w.named(FOLDERS, role=pyatspi.ROLE_LIST)
        self.assertEqual(folders.getRole(), pyatspi.ROLE_LIST)
        self.assertEqual(labels_for(folders, w.frame), [FOLDERS])
        drives = w.named("Unidad de la carpeta", role=pyatspi.ROLE_COMBO_BOX)
        self.assertIsNotNone(drives, "the drive box is not named by a label")
        # The whole folder can be read without a mouse.
        start_folder = os.path.join(self.work, "escuela")
        self.assertEqual(folders.description, start_folder)
        shown = [n for n, _ in walk(w.frame) if n.name.startswith("Ruta Actual: ")]
        self.assertEqual([n.name for n in shown], ["Ruta Actual: " + start_folder])
        self.assertEqual(shown[0].description, start_folder)

        self.assertTabWalk(w, "interactive window", WALK)

        # F1 opens the help, a window with a named text whose links Tab reaches; Escape closes it.
        key("F1")
        help_window = wait(lambda: next((x for x in w.windows() if x.name.startswith("Ayuda") and is_shown(x)), None))
        self.assertIsNotNone(help_window, "F1 opened no help window")
        self.assertNamed(w, help_window)
        # The page is one text object with a name; Tab selects its links one after the other, which
        # the text's selection tells (Qt's text browser offers no objects for headings and links).
        page = w.named("Texto de la ayuda", help_window)
        self.assertIsNotNone(page, "the help text has no name")
        text = page.queryText()
        self.assertIn("Cómo se usa la ventana", text.getText(0, -1))
        links = []
        for _ in range(3):
            key("Tab")
            page.clearCache()
            if text.getNSelections():
                start, end = text.getSelection(0)
                links.append(text.getText(start, end))
        self.assertEqual(len(set(links)), 3, f"Tab does not move through the help's links: {links}")
        page_link = " | ".join(links)
        REPORT.append("help page, links reached by Tab: " + page_link)
        REPORT.append("== help window: accessible tree (first lines)")
        REPORT.extend(w.tree(help_window)[:25])
        key("Escape")
        self.assertTrue(wait(lambda: not is_shown(help_window), 10), "Escape left the help open")

        # Return on F1 AYUDA opens the help at its contents.
        w.focus_on("F1 AYUDA")
        key("Return")
        self.assertTrue(wait(lambda: is_shown(help_window), 10), "Return on F1 AYUDA opened no help")
        key("Escape")
        self.assertTrue(wait(lambda: not is_shown(help_window), 10))

        # End and Return in the list open the folder below; Up and Return go back. The description follows.
        w.focus_on(FOLDERS)
        key("End", "Return")
        self.assertTrue(wait(lambda: w.named(FOLDERS, role=pyatspi.ROLE_LIST).description == os.path.join(start_folder, "otra"), 10),
                        "Return opened no folder")
        key("Up", "Return")
        self.assertTrue(wait(lambda: w.named(FOLDERS, role=pyatspi.ROLE_LIST).description == start_folder, 10), "Up and Return did not go back")

        # Return on the export OK runs the export; its boxes are answered by keyboard.
        w.focus_on(EXPORT_OK)
        key("Return")
        finished = wait(lambda: self.boxes(w), 60)
        self.assertTrue(finished, "the export showed no box")
        texts = []
        for _ in range(6):
            open_boxes = wait(lambda: self.boxes(w), 15)
            if not open_boxes:
                break
            box = open_boxes[0]
            texts.append(box.name)
            self.assertNamed(w, box)
            key("Escape" if "Informe" in box.name else "Return")
            wait(lambda: not is_shown(box), 10)
        REPORT.append("== interactive window: the export by keyboard: boxes " + " | ".join(texts))
        # After the run the focus is on a control, not lost with the disabled OK. (Without a window
        # manager here, the window gets the keyboard back from the test, as a desktop gives it back.)
        w.activate()
        self.assertTrue(wait(lambda: w.focused_name() == "Salir", 10), f"focus after the run: {w.focused_name()}")
        REPORT.append("focus after the run: " + w.focused_name())

        # The restore list opens from the keyboard and Escape closes it.
        w.focus_on("Restaurar...")
        key("Return")
        dialog = wait(lambda: self.boxes(w), 15)
        self.assertTrue(dialog, "Restaurar... opened nothing")
        self.assertNamed(w, dialog[0])
        key("Escape")
        wait(lambda: not self.boxes(w), 10)
        w.activate()

        # Return on Salir closes the window.
        w.focus_on("Salir")
        key("Return")
        self.assertTrue(w.gone(), "Return on Salir left the window open")

    def test_command_line_mode_tree_and_keyboard(self):
        w = self.start("exportar", "x")
        self.assertNamed(w, w.frame)
        REPORT.append("== command-line window (exportar x): accessible tree")
        REPORT.extend(w.tree(w.frame))
        self.assertTabWalk(w, "command-line window", WALK_EXPORTAR)
        # Return on the OK runs the export; the window closes itself after its boxes.
        key("Return")
        for _ in range(6):
            open_boxes = wait(lambda: self.boxes(w) if w.process.poll() is None else None, 30)
            if not open_boxes:
                break
            self.assertNamed(w, open_boxes[0])
            key("Escape" if "Informe" in open_boxes[0].name else "Return")
            wait(lambda: w.process.poll() is not None or not is_shown(open_boxes[0]), 10)
        self.assertTrue(w.gone(), "the window stayed open after its run")
        # Beside the program, or where an installed program keeps it.
        status = [os.path.join(d, "Horalina.ini") for d in (os.path.join(self.work, "bin"),
                  os.path.join(self.work, ".local", "state", "transhoralotuxa"))]
        status = [f for f in status if os.path.exists(f)]
        self.assertTrue(status, "no Horalina.ini written")
        with open(status[0], encoding="latin-1") as ini:
            self.assertIn("Transformado=", ini.read())


if __name__ == "__main__":
    EXE, SOURCE = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    try:
        unittest.main(verbosity=2)
    finally:
        if os.environ.get("THT_A11Y_REPORT"):
            with open(os.environ["THT_A11Y_REPORT"], "w", encoding="utf-8") as out:
                out.write("\n".join(REPORT) + "\n")
