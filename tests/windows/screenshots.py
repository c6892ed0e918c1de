#!/usr/bin/env python3
"""Pictures of the Win32 window in each run mode under Wine and Xvfb, for
scripts/screenshots.sh:

    xvfb-run -a -s "-screen 0 1024x768x24" screenshots.py BUILD_WIN64 START_FOLDER OUTPUT_FOLDER

writes OUTPUT_FOLDER/win32-interactive.bmp|png, win32-exportar.*, win32-importar.*
(the client area, as the Qt pictures show it) and win32-framed.* (the whole
interactive window, title bar and icon too). With START_FOLDER holding the
example school (escuela, and horalina beside it) it also takes the school
through an export, one from a teacher file that lost most of its lines, two
imports and the export again, and writes win32-undo-box.* (the problems box of
the export with a "cambio grande", with its undo) and win32-restore-list.* (the
list of kept sets), each box whole.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images  # noqa: E402
import test_window  # noqa: E402

MODES = [("interactive", []), ("exportar", ["exportar", "x"]), ("importar", ["importar", "x"])]


def box_picture(window, title, output, name):
    bmp = os.path.join(output, f"{name}.bmp")
    if window.drive("boxshot", title, bmp).returncode != 0:
        raise SystemExit(f"no picture of {title}")
    images.write_png(images.read_bmp(bmp), bmp[:-4] + ".png")


def dialogs(start, output):
    """The undo in the problems box and the list of kept sets, as a school gets them."""
    work = tempfile.mkdtemp(prefix="tht-screens-")
    try:
        school = os.path.join(work, "escuela")
        shutil.copytree(os.path.join(start, "escuela"), school)
        shutil.rmtree(test_window.HTEMP, ignore_errors=True)
        cli = os.path.join(test_window.BUILD, "src", "transhoralotuxa-cli.exe")

        def cli_run(direction):
            test_window.wine(cli, direction, test_window.windows_path(school), "--quiet")

        teachers = os.path.join(school, "tuxa_prof.txt")
        with open(teachers, "rb") as f:
            whole = f.read()
        cli_run("exportar")
        with open(teachers, "wb") as f:  # last year's file, two thirds of it gone
            f.write(whole[:len(whole) // 3])
        window = test_window.Window(["exportar", "x"], school)
        window.click("BExportar")
        window.boxes_until_finished()
        box_picture(window, test_window.PROBLEMS, output, "win32-undo-box")
        window.drive("answer", test_window.PROBLEMS, "2")  # Cerrar
        window.gone()
        window.end()

        shutil.copy(os.path.join(start, "horalina", "SOLUC.DBF"), test_window.HTEMP)
        cli_run("importar")
        cli_run("importar")
        with open(teachers, "wb") as f:
            f.write(whole)
        cli_run("exportar")
        window = test_window.Window([], school)
        window.click("BRestaurar")
        box_picture(window, test_window.RESTORE, output, "win32-restore-list")
        window.drive("answer", test_window.RESTORE, "2")  # Cancelar
        window.keys("alt+s")
        window.gone()
        window.end()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(build, start, output):
    test_window.BUILD = os.path.abspath(build)
    os.makedirs(test_window.INSTALL, exist_ok=True)
    shutil.copy(os.path.join(test_window.BUILD, "src", "transhoralotuxa.exe"), test_window.INSTALL)
    test_window.restart_server(persistent=False)
    test_window.virtual_desktop(True)
    test_window.restart_server()
    try:
        for name, arguments in MODES:
            window = test_window.Window(arguments, start)
            bmp = os.path.join(output, f"win32-{name}.bmp")
            if window.drive("screenshot", test_window.CAPTION, bmp).returncode != 0:
                raise SystemExit(f"no picture of {name}")
            images.write_png(images.read_bmp(bmp), bmp[:-4] + ".png")
            if name == "interactive":  # the whole window once, for its title bar and icon
                framed = os.path.join(output, "win32-framed.bmp")
                if window.drive("screenshot", test_window.CAPTION, framed, "frame").returncode != 0:
                    raise SystemExit("no picture of the whole window")
                images.write_png(images.read_bmp(framed), framed[:-4] + ".png")
                # The focus as a keyboard user sees it: on the export OK (the first
                # control), then four Tabs on, on the folder list.
                for picture, tabs in (("win32-focus-ok", []), ("win32-focus-folders", ["tab"] * 4)):
                    if tabs:
                        window.keys(*tabs)
                    shot = os.path.join(output, picture + ".bmp")
                    if window.drive("screenshot", test_window.CAPTION, shot).returncode != 0:
                        raise SystemExit("no picture of " + picture)
                    images.write_png(images.read_bmp(shot), shot[:-4] + ".png")
            window.drive("keys", test_window.CAPTION, "alt+s")
            window.gone()
            window.end()
        if os.path.isdir(os.path.join(start, "horalina")):
            dialogs(start, output)
    finally:
        test_window.restart_server(persistent=False)
        test_window.virtual_desktop(False)
        test_window.restart_server(persistent=False)


if __name__ == "__main__":
    main(*sys.argv[1:])
