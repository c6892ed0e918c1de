#!/usr/bin/env python3
"""Pictures of the Win32 window in each run mode under Wine and Xvfb, for
scripts/screenshots.sh:

    xvfb-run -a -s "-screen 0 1024x768x24" screenshots.py BUILD_WIN64 START_FOLDER OUTPUT_FOLDER

writes OUTPUT_FOLDER/win32-interactive.bmp|png, win32-exportar.*, win32-importar.*
(the client area, as the Qt pictures show it), win32-framed.* (the whole
interactive window, title bar and icon too) and win32-problems.* (the box that
tells the problems of a second export of the example school in START_FOLDER/escuela,
with the undo it offers).
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images  # noqa: E402
import test_window  # noqa: E402

MODES = [("interactive", []), ("exportar", ["exportar", "x"]), ("importar", ["importar", "x"])]


def problems_box(school, bmp):
    """The example school exported twice as Horalina starts the window: the second
    export's box, which offers the undo too."""
    shutil.rmtree(test_window.HTEMP, ignore_errors=True)  # the first export replaces nothing
    for picture in (None, bmp):
        window = test_window.Window(["exportar", "x"], school)
        window.click("BExportar")
        window.boxes_until_finished()
        if picture:
            if window.drive("boxshot", test_window.PROBLEMS, picture).returncode != 0:
                raise SystemExit("no picture of the problems box")
            images.write_png(images.read_bmp(picture), picture[:-4] + ".png")
            window.problems_with_buttons("Cerrar")
        else:
            window.problems("no")
        window.gone()
        window.end()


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
            window.drive("keys", test_window.CAPTION, "alt+s")
            window.gone()
            window.end()
        problems_box(os.path.join(start, "escuela"), os.path.join(output, "win32-problems.bmp"))
    finally:
        test_window.restart_server(persistent=False)
        test_window.virtual_desktop(False)
        test_window.restart_server(persistent=False)


if __name__ == "__main__":
    main(*sys.argv[1:])
