// Pictures of the Qt window in each run mode, to be set beside the Win32
// window's (scripts/screenshots.sh):
//   window_screenshots START_FOLDER OUTPUT_FOLDER
// writes OUTPUT_FOLDER/qt-interactive.png, qt-exportar.png, qt-importar.png:
// the window's client area. On a display with a window manager (platform
// xcb) it writes qt-MODE-frame.png instead: the window as the desktop shows
// it, title bar and icon included. Offscreen it also writes qt-focus-ok.png
// and qt-focus-folders.png: the interactive window with the focus on the
// export OK and on the folder list.
//   window_screenshots --dialogs SCHOOL_FOLDER OUTPUT_FOLDER
// runs the example school as a secretary might (an export, one from a teacher
// file that lost most of its lines, two imports, the export again) in a
// scratch copy, and writes qt-undo-box.png (the problems box of the export
// with a "cambio grande", with its undo) and qt-restore-list.png (the list of
// kept sets); framed by the window manager on such a display.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_icon.h"
#include "app/main_form.h"
#include "app/message_boxes.h"
#include "base/messages.h"

namespace {

// The window with the frame its window manager gives it, once it has one.
QPixmap framed(QWidget& window) {
    const QDeadlineTimer deadline(5000);
    while (window.frameGeometry() == window.geometry() && !deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    // The window manager paints its title bar after it has framed the window.
    for (int i = 0; i < 25; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

// A window's picture as the display shows it: framed where a window manager frames it.
bool save(QWidget& window, bool withFrame, const QString& file) {
    window.show();
    QApplication::processEvents();
    if (!(withFrame ? framed(window) : window.grab()).save(file)) {
        std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// Takes the picture of the problems box that offers the undo and of the list
// of kept sets, and answers each box as "Cerrar" or "Cancelar" would.
class Photographer final : public tht::app::BoxRunner {
public:
    Photographer(QDir output, bool withFrame) : output_(std::move(output)), withFrame_(withFrame) {}
    void run(QMessageBox& box) override {
        // The first export that replaced a set is the one with the big change.
        const QString undo = QString::fromUtf8(tht::msg::report::kUndoExport.data());
        for (QAbstractButton* b : box.buttons())
            if (b->text() == undo && !undoShown_) {
                undoShown_ = true;
                ok_ = save(box, withFrame_, output_.filePath("qt-undo-box.png")) && ok_;
            }
    }
    bool runDialog(QDialog& dialog) override {
        ok_ = save(dialog, withFrame_, output_.filePath("qt-restore-list.png")) && ok_;
        return false;
    }
    bool ok() const { return ok_ && undoShown_; }

private:
    QDir output_;
    bool withFrame_;
    bool undoShown_ = false;
    bool ok_ = true;
};

int dialogs(const std::filesystem::path& school, const QDir& output, bool withFrame) {
    namespace fs = std::filesystem;
    const QTemporaryDir scratch;
    const fs::path root = QFile::encodeName(scratch.path()).toStdString();
    const fs::path tuxa = root / "escuela", htemp = root / "HTEMP";
    fs::copy(school, tuxa, fs::copy_options::recursive);
    fs::create_directories(htemp);
    fs::copy(school.parent_path() / "horalina" / "SOLUC.DBF", htemp / "SOLUC.DBF");
    const auto teachers = [&] {
        std::ifstream in(tuxa / "tuxa_prof.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    Photographer photographer(output, withFrame);
    const auto press = [&](const QStringList& arguments, void (TMForm::*button)()) {
        tht::app::FormOptions options;
        options.startFolder = QString::fromStdString(tuxa.string());
        options.htemp = htemp;
        options.iniFile = root / "Horalina.ini";
        options.boxes = &photographer;
        TMForm form(arguments, options);
        form.show();
        QApplication::processEvents();
        (form.*button)();
    };
    press({}, &TMForm::BExportarClick);
    // Last year's teachers file, two thirds of it gone: started as Horalina starts it.
    std::ofstream(tuxa / "tuxa_prof.txt", std::ios::binary) << teachers.substr(0, teachers.size() / 3);
    press({"exportar", "x"}, &TMForm::BExportarClick);
    press({}, &TMForm::BImportarClick);
    press({}, &TMForm::BImportarClick);
    std::ofstream(tuxa / "tuxa_prof.txt", std::ios::binary) << teachers;
    press({}, &TMForm::BExportarClick);
    press({}, &TMForm::BRestaurarClick);
    return photographer.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 4 && std::string_view(argv[1]) == "--dialogs") {
        QApplication::setWindowIcon(tht::app::applicationIcon());
        return dialogs(QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString(),
                       QDir(QString::fromLocal8Bit(argv[3])), QApplication::platformName() == u"xcb");
    }
    if (argc != 3) {
        std::fprintf(stderr, "uso: window_screenshots CARPETA_INICIAL CARPETA_DE_SALIDA\n");
        return 2;
    }
    QApplication::setWindowIcon(tht::app::applicationIcon());
    const bool withFrame = QApplication::platformName() == u"xcb";
    const QString start = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QTemporaryDir scratch;  // no run happens; the settings file and tables would go here
    const struct {
        const char* name;
        QStringList arguments;
    } modes[] = {{"interactive", {}}, {"exportar", {"exportar", "x"}}, {"importar", {"importar", "x"}}};
    for (const auto& mode : modes) {
        tht::app::FormOptions options;
        options.startFolder = start;
        options.htemp = QFile::encodeName(scratch.path()).toStdString();
        options.iniFile = QFile::encodeName(scratch.filePath("Horalina.ini")).toStdString();
        TMForm form(mode.arguments, options);
        form.show();
        QApplication::processEvents();
        const QString file = output.filePath(
            QString::fromLatin1(withFrame ? "qt-%1-frame.png" : "qt-%1.png").arg(QString::fromLatin1(mode.name)));
        if (!(withFrame ? framed(form) : form.grab()).save(file)) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(file));
            return 1;
        }
        if (withFrame || !mode.arguments.isEmpty()) continue;
        // The focus as a keyboard user sees it: on the export OK, then on the folder list.
        QApplication::setActiveWindow(&form);
        for (const auto& [name, control] : {std::pair{"qt-focus-ok.png", "BExportar"},
                                            std::pair{"qt-focus-folders.png", "Directorios"}}) {
            form.findChild<QWidget*>(QString::fromLatin1(control))->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (!form.grab().save(output.filePath(QString::fromLatin1(name)))) return 1;
        }
    }
    return 0;
}
