/*
 * Builds the Spanish texts the program shows or writes: errors and their causes, warnings with
 * their advice, notes, summary and report lines, change lists, usage and help texts, and the
 * restore dialog's lines. Shared grammar lives in private helpers: counted and agreeing choose the
 * singular only for exactly 1, where adds an optional file and line, and withCause adds an
 * optional cause after a colon. Each function here only joins its arguments with fixed words and
 * constants; none reads files or other state.
 */
#include "base/messages.h"

#include <cstdio>

#include "base/ascii.h"
#include "base/numbers.h"

namespace tht::msg {
namespace {

std::string withCause(std::string text, const std::string& cause) {
    // An empty cause adds nothing, so fileUnreadable("A.TXT", "") gives just "No se puede leer el
    // archivo A.TXT".
    if (!cause.empty()) text += ": " + cause;
    return text;
}

// " (file, línea n)", or " (file)" when no line is known.
std::string where(const std::string& file, std::int64_t line) {
    // Without a file name there is no location at all, even when a line is given; a line of 0 or
    // less leaves out the line part. For example, ("PROF.TXT", 12) gives " (PROF.TXT, línea 12)".
    if (file.empty()) return {};
    return " (" + file + (line > 0 ? ", línea " + decimalText(line) : std::string()) + ")";
}

// "1 línea", "2 líneas": a count as Spanish reads it.
std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
    // Only 1 takes the singular; 0 and any other count take the plural, as in "0 líneas".
    return decimalText(n) + " " + std::string(n == 1 ? one : many);
}

// The verb or ending that agrees with a count: "se ha" / "se han".
std::string_view agreeing(std::int64_t n, std::string_view one, std::string_view many) { return n == 1 ? one : many; }

// "1 carácter nulo en la línea 3", "2 caracteres nulos (el primero en la línea 3)".
std::string countedFrom(std::int64_t n, std::string_view one, std::string_view many, std::int64_t line) {
    // A count of 0 also takes the plural wording with "el primero".
    if (n == 1) return counted(n, one, many) + " en la línea " + decimalText(line);
    return counted(n, one, many) + " (el primero en la línea " + decimalText(line) + ")";
}

// A control's caption as text: "&Restaurar..." is "Restaurar...".
std::string withoutMnemonic(std::string_view caption) {
    std::string text;
    // Every '&' is dropped, including both halves of "&&", so a literal ampersand in a caption
    // would vanish too.
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}

std::string hexByte(unsigned b) {
    char buf[8];
    // Masked to the low byte, so 0x1F3 prints as "0xF3"; "0x", two digits and the terminator fit
    // in buf.
    std::snprintf(buf, sizeof buf, "0x%02X", b & 0xFF);
    return buf;
}

}  // namespace

std::string folderMissing(const std::string& folder) { return std::string(kFolderMissing) + " " + folder; }
std::string fileUnreadable(const std::string& file, const std::string& cause) {
    return withCause("No se puede leer el archivo " + file, cause);
}
std::string folderUnreadable(const std::string& folder, const std::string& cause) {
    return withCause("No se puede leer la carpeta " + folder, cause);
}
std::string temporaryFolderUnusable(const std::string& folder, const std::string& cause) {
    return withCause("No se puede crear una carpeta de trabajo en la carpeta temporal " + folder, cause);
}
std::string fileUnwritable(const std::string& file, const std::string& cause) {
    return withCause("No se puede escribir el archivo " + file, cause);
}
std::string folderUnwritable(const std::string& folder, const std::string& cause) {
    return withCause(std::string(kFolderUnwritable) + " " + folder, cause);
}
// The cause goes first, then the advice after a period, e.g. "...la carpeta F: error del sistema
// 5. Los archivos nuevos ya están en ella...".
std::string replacedNotDurable(const std::string& folder, const std::string& cause) {
    return withCause("No se puede asegurar en el disco el cambio de la carpeta " + folder, cause) +
           ". Los archivos nuevos ya están en ella, pero un corte de luz podría perderlos: repita el proceso";
}
std::string codePageUnknown(const std::string& name) {
    return "No se conoce la página de códigos \"" + name + "\" (TUXA_CODEPAGE)";
}

std::string tablesFolderMissing(const std::string& folder, const std::string& cause) {
    return withCause("No se encuentra la carpeta de las tablas de Horalina " + folder, cause);
}
std::string tableMissing(const std::string& table) { return "No existe la tabla " + table; }
std::string tableInUse(const std::string& table) { return "La tabla " + table + " está en uso por otro programa"; }
std::string tableDamaged(const std::string& table, const std::string& cause) {
    return withCause("La tabla " + table + " está dañada", cause);
}
std::string fieldMissing(const std::string& table, const std::string& field) {
    return "La tabla " + table + " no tiene el campo " + field;
}
std::string fieldValue(const std::string& table, std::int64_t record, const std::string& field,
                       const std::string& value) {
    // The value is quoted as given, so an empty value shows as "".
    return "La tabla " + table + ", registro " + decimalText(record) + ", campo " + field + ": \"" + value +
           "\" no es un valor válido";
}
std::string valueTooWide(const std::string& table, const std::string& field, const std::string& value,
                         const std::string& file, std::int64_t line) {
    // The location comes from where, so an empty file name leaves the message without one.
    return "La tabla " + table + ", campo " + field + ": el valor " + value + " no cabe en el campo" +
           where(file, line);
}
std::string fieldUnwritable(const std::string& table, const std::string& field, const std::string& type) {
    return "La tabla " + table + ", campo " + field + ": no se pueden escribir campos de tipo " + type;
}
std::string tableReadOnly(const std::string& table) {
    return "La tabla " + table + " está abierta solo para lectura";
}

std::string notANumber(const std::string& value, const std::string& file, std::int64_t line) {
    return "\"" + value + "\" no es un número válido" + where(file, line);
}
std::string notATime(const std::string& value, const std::string& file, std::int64_t line) {
    return "\"" + value + "\" no es una hora válida" + where(file, line);
}
// Unlike notATime, the line and file are always named here, even when the line is 0.
std::string timeCutAtNul(const std::string& file, std::int64_t line) {
    return "La hora de la línea " + decimalText(line) + " del archivo " + file +
           " está incompleta: un carácter nulo termina el texto en esa línea";
}

std::string folderBusy(const std::string& folder) {
    return "La carpeta de Horalina " + folder +
           " está en uso por otra ejecución de transHoraloTuxa: espere a que termine y vuelva a intentarlo";
}
std::string nothingKept(const std::string& folder) {
    return "No hay ninguna copia guardada que restaurar en " + folder;
}
std::string keptSetUnknown(const std::string& set, const std::string& folder) {
    // Points the user to the command-line listing of kept sets, since the name given matched none.
    return "No existe la copia guardada \"" + set + "\" en " + folder +
           ": vea las que hay con transhoralotuxa-cli restaurar CARPETA --lista";
}
std::string dataFolderUnknown() {
    return "No se sabe cuál es la carpeta de datos de Horalina: no están definidas las variables HORALINA_HTEMP, "
           "WINEPREFIX ni HOME";
}

std::string stateFolderUnknown() {
    return "No se sabe cuál es la carpeta donde dejar Horalina.ini ($XDG_STATE_HOME/transhoralotuxa o "
           "$HOME/.local/state/transhoralotuxa): ni la variable XDG_STATE_HOME ni HOME tienen una ruta absoluta";
}
std::string stateFolderUncreatable(const std::string& folder, const std::string& cause) {
    return withCause("No se puede crear la carpeta " + folder + ", donde se deja Horalina.ini", cause);
}

std::string iniUnwritable(const std::string& file, const std::string& cause) {
    return withCause("No se puede escribir el archivo de configuración " + file, cause);
}

std::string internalError(const std::string& detail) {
    return withCause("Error interno del programa", detail);
}

namespace cause {
// Causes are lower-case fragments, meant to follow the colon added by withCause.
std::string systemError(int number) { return "error del sistema " + decimalText(number); }
std::string windowsError(unsigned long number) {
    return "error de Windows " + decimalText(static_cast<std::int64_t>(number));
}

std::string headerIncomplete(std::uint64_t fileSize) {
    // For example, a 20-byte file gives "la cabecera está incompleta (el archivo tiene 20 bytes)".
    return "la cabecera está incompleta (el archivo tiene " +
           counted(static_cast<std::int64_t>(fileSize), "byte", "bytes") + ")";
}
// The version byte is shown as hexByte writes it: 48 gives "(versión 0x30)".
std::string notADbaseTable(unsigned versionByte) { return "no es una tabla dBase (versión " + hexByte(versionByte) + ")"; }
std::string headerBeyondFile(std::uint64_t headerLength, std::uint64_t fileSize) {
    return "la tabla está truncada: la cabecera declara " + decimalText(static_cast<std::int64_t>(headerLength)) +
           " bytes y el archivo tiene " + counted(static_cast<std::int64_t>(fileSize), "byte", "bytes");
}
std::string headerLengthMismatch(std::uint64_t declared, std::uint64_t fields) {
    return "la longitud de la cabecera (" + decimalText(static_cast<std::int64_t>(declared)) +
           ") no corresponde a los campos (" + decimalText(static_cast<std::int64_t>(fields)) + ")";
}
std::string fieldWidthWrong(const std::string& field, char type, unsigned width, unsigned expected) {
    // For field HORA of type C with width 5 and 8 expected: "el campo HORA de tipo C tiene 5 bytes
    // en lugar de 8".
    return "el campo " + field + " de tipo " + std::string(1, type) + " tiene " + counted(width, "byte", "bytes") +
           " en lugar de " + decimalText(expected);
}
std::string recordLengthMismatch(std::uint64_t declared, std::uint64_t fields) {
    return "la longitud de registro (" + decimalText(static_cast<std::int64_t>(declared)) +
           ") no corresponde a los campos (" + decimalText(static_cast<std::int64_t>(fields)) + ")";
}
std::string recordsBeyondFile(std::uint64_t records, std::uint64_t recordLength, std::uint64_t fileSize) {
    // For 100 records of 50 bytes in a 3000-byte file: "declara 100 registros de 50 bytes y el
    // archivo tiene 3000 bytes".
    return "la tabla está truncada: declara " + counted(static_cast<std::int64_t>(records), "registro", "registros") +
           " de " + counted(static_cast<std::int64_t>(recordLength), "byte", "bytes") + " y el archivo tiene " +
           counted(static_cast<std::int64_t>(fileSize), "byte", "bytes");
}
}  // namespace cause

namespace warn {
namespace {
// The kind supplies the advice and the caller supplies the text, so every warning below pairs its
// own wording with its kind's fixed advice.
Warning of(const Problem& kind, std::string text) { return {std::move(text), kind.advice}; }
}  // namespace

Warning bigChange(std::string_view table, std::int64_t before, std::int64_t after, std::int64_t removed) {
    // Only the earlier count carries a noun: before 120, after 40 and removed 80 give "cambio
    // grande en T: 120 registros antes, 40 ahora (80 quitados)".
    return of(kBigChange, "cambio grande en " + std::string(table) + ": " + counted(before, "registro", "registros") +
                              " antes, " + decimalText(after) + " ahora (" + counted(removed, "quitado", "quitados") +
                              ")");
}
Warning previousUnreadable(std::string_view table, const std::string& cause) {
    return of(kPreviousUnreadable,
              "no se ha podido comparar " + std::string(table) + " con la tabla que había: " + cause);
}
Warning timetableNotKept(const std::string& cause) {
    return of(kTimetableNotKept, "no se ha guardado copia del TUXA_HORARIO.TXT anterior: " + cause);
}
Warning emptySolution() {
    return of(kEmptySolution, "SOLUC.DBF no tiene registros: TUXA_HORARIO.TXT se ha escrito sin ninguna clase");
}
Warning noTrailerLine(const std::string& file) {
    return of(kNoTrailerLine, "el archivo " + file + " no termina con su línea final (9): puede estar incompleto");
}
Warning textEndedAtNul(const std::string& file, std::int64_t count, std::int64_t line, std::int64_t linesNotRead) {
    std::string text = "el archivo " + file + " tiene " +
                       countedFrom(count, "carácter nulo", "caracteres nulos", line) + ": el texto termina ahí";
    if (linesNotRead > 0)
        text += " y no " + std::string(agreeing(linesNotRead, "se ha leído ", "se han leído ")) +
                counted(linesNotRead, "línea", "líneas") + " más";
    return of(kTextEndedAtNul, std::move(text));
}
Warning nulsReadAsSpaces(const std::string& file, std::int64_t count, std::int64_t firstLine) {
    // Both the count and the verb agree with count: one NUL "se ha leído como espacio", more "se
    // han leído como espacios".
    return of(kNulsReadAsSpaces, "el archivo " + file + " tiene " +
                                     countedFrom(count, "carácter nulo", "caracteres nulos", firstLine) +
                                     std::string(agreeing(count, ": se ha leído como espacio",
                                                          ": se han leído como espacios")));
}
Warning loneCarriageReturns(const std::string& file, std::int64_t count, std::int64_t firstLine) {
    return of(kLoneCarriageReturns,
              "el archivo " + file + " tiene " +
                  countedFrom(count, "retorno de carro suelto", "retornos de carro sueltos", firstLine) +
                  ", sin salto de línea detrás: cada uno une dos líneas en una");
}
Warning valueWiderThanColumn(const std::string& field, std::size_t width, std::int64_t count,
                             std::int64_t firstRecord, const std::string& value) {
    // The width is counted in characters, while firstRecord is always a bare number.
    const std::string columnWidth = counted(static_cast<std::int64_t>(width), "carácter", "caracteres");
    // A single value gets singular verbs and is named directly; more values get plural verbs, and
    // the quoted one is labelled as the first.
    if (count == 1)
        return of(kValueWiderThanColumn, "1 valor de " + field + " más ancho que su columna (" + columnWidth +
                                             ") desplaza el resto de la línea: \"" + value + "\", en el registro " +
                                             decimalText(firstRecord));
    return of(kValueWiderThanColumn, counted(count, "valor", "valores") + " de " + field +
                                         " más anchos que su columna (" + columnWidth +
                                         ") desplazan el resto de la línea; el primero, \"" + value +
                                         "\", en el registro " + decimalText(firstRecord));
}
Warning noActivitiesFile(const std::string& file) {
    return of(kNoActivitiesFile,
              "no existe el archivo de actividades " + file + ": ASIGNOMT tiene solo las asignaturas");
}
Warning noCourseHoursFile(const std::string& file) {
    return of(kNoCourseHoursFile,
              "no existe el archivo de horas por curso " + file +
                  ": los registros de ASIGT no tienen horas ni sesiones");
}
// This warning has no details of its own, so its text is the kind's fixed text.
Warning commitUndone() { return of(kCommitUndone, std::string(kCommitUndone.text)); }
Warning interruptedCommitFound(const std::string& folder) {
    return of(kInterruptedCommitFound, "la carpeta de Horalina " + folder +
                                           " tiene un cambio de tablas sin terminar: una ejecución se detuvo mientras "
                                           "cambiaba las tablas");
}
}  // namespace warn

namespace note {
std::string readAsUtf8(const std::string& file, const std::string& codePage) {
    return "el archivo " + file + " está guardado en UTF-8 y se ha leído como UTF-8, no con la página de códigos " +
           codePage;
}
std::string mixedLines(const std::string& file, const std::string& codePage, std::int64_t pageLines,
                       std::int64_t firstPageLine) {
    std::string text = "el archivo " + file + " mezcla líneas guardadas en UTF-8 y en " + codePage +
                       ": cada línea se ha leído como está guardada; en " + codePage + ", ";
    // One line is named by its number alone. With 4 lines and the first at 12, it reads "en P, 4
    // líneas (la primera, la 12)".
    if (pageLines == 1) return text.append("la línea ").append(decimalText(firstPageLine));
    return text.append(counted(pageLines, "línea", "líneas")).append(" (la primera, la ")
        .append(decimalText(firstPageLine)).append(")");
}
std::string readAsUtf16(const std::string& file, const std::string& form) {
    return "el archivo " + file + " está guardado en " + form + " y se ha leído como " + form;
}
std::string crLineEnds(const std::string& file) {
    return "las líneas del archivo " + file +
           " terminan en un retorno de carro sin salto de línea (como en los Mac antiguos): se ha leído cada una "
           "como una línea";
}
}  // namespace note

namespace summary {
std::string changedLines(std::int64_t count, std::string_view reason) {
    return counted(count, "valor cambiado", "valores cambiados") + ": " + std::string(reason);
}
std::string writtenOfRead(std::int64_t written, std::int64_t read) {
    return counted(written, "escrito", "escritos") + " de " + counted(read, "leído", "leídos");
}
std::string dropped(std::int64_t count, bool records, std::string_view reason) {
    // Records are counted by noun alone, while lines are "línea descartada"/"líneas descartadas";
    // the reason follows a colon either way.
    return (records ? counted(count, "registro", "registros")
                    : counted(count, "línea descartada", "líneas descartadas")) +
           ": " + std::string(reason);
}
std::string_view numbersLabel(std::int64_t count, bool records) {
    // Returns views of string literals, so they stay valid after the call.
    if (records) return agreeing(count, "registro", "registros");
    return agreeing(count, "línea", "líneas");
}
}  // namespace summary

namespace usage {
std::string unexpectedArguments(const std::vector<std::string>& arguments) {
    const auto count = static_cast<std::int64_t>(arguments.size());
    // The phrase agrees with how many arguments there are, and each argument follows it after one
    // space: {"a", "b"} gives "sobran los argumentos a b".
    std::string text(agreeing(count, "sobra el argumento", "sobran los argumentos"));
    for (const std::string& argument : arguments) text += " " + argument;
    return text;
}
std::string missingValue(const std::string& option) { return "falta el valor de " + option; }
std::string repeatedOption(const std::string& option) { return option + " se ha dado más de una vez"; }
std::string emptyValue(const std::string& what) { return what + " no puede estar vacío"; }
std::string keptSetLine(const std::string& name, const std::vector<std::string>& files, const std::string& from) {
    std::string line = name + "  (";
    // The files are joined by ", ". With name N, files {"A", "B"} and an empty from, the result is
    // "N  (A, B)"; a non-empty from adds " - " and its text.
    for (std::size_t i = 0; i < files.size(); ++i) line += (i ? ", " : "") + files[i];
    return line + ")" + (from.empty() ? "" : " - " + from);
}
std::string restore(std::string_view keptFolder, std::size_t kept) {
    // The count of kept sets goes through std::to_string, unlike the other numbers here, which use
    // decimalText.
    return "Devuelve una copia guardada de lo que reemplazó una ejecución (la más reciente si no se nombra); "
           "lo que reemplaza queda guardado a su vez. Las copias están en la carpeta \"" +
           std::string(keptFolder) + "\" de la carpeta de Horalina (de la de TUXA, las de TUXA_HORARIO.TXT); " +
           "se guardan las " + std::to_string(kept) + " más recientes";
}
std::string noKeptSets(const std::string& folder) { return "No hay copias guardadas en " + folder; }
// The detail and a fixed line are placed on two lines, below the "error: " prefix.
std::string wrongUsage(std::string_view detail) { return "error: " + std::string(detail) + "\n" + std::string(kLine); }
}  // namespace usage

namespace window {
std::string helpTitle(const std::string& version) {
    return "Ayuda de " + std::string(kApplicationTitle) + " " + version;
}
std::string helpMissing(const std::string& helpFile, const std::string& where) {
    return "No se encuentra la ayuda " + helpFile + " (" + where + ").";
}
std::string helpPageMissing(const std::string& page, const std::string& helpFile) {
    return "Falta la página " + page + " de la ayuda " + helpFile + ".";
}
std::string helpWithoutContents(const std::string& helpFile) {
    return "La ayuda " + helpFile + " no tiene página de contenido.";
}
std::string helpNotOpened(const std::string& helpFile, const std::string& cause) {
    return "No se puede abrir la ayuda " + helpFile + ": " + cause + ".";
}
std::string helpTopicRefused(int context) {
    return "el visor de ayuda no ha podido mostrar el tema " + decimalText(context);
}
std::string helpWithoutTopic(const std::string& helpFile, int context) {
    return "La ayuda " + helpFile + " no tiene el tema " + decimalText(context) + ".";
}
}  // namespace window

namespace kept {
namespace {
// Pads only values below 10, so 7 becomes "07" and 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + decimalText(n); }
}  // namespace
std::string intro(const std::string& horalinaSets, const std::string& tuxaSets) {
    return "Cada exportación guarda las tablas de Horalina que sustituye en " + horalinaSets +
           ", y cada importación guarda el TUXA_HORARIO.TXT que sustituye en " + tuxaSets +
           " (de la carpeta de TUXA elegida). Elija la copia que quiere devolver: lo que hay ahora "
           "se guarda a su vez como una copia más, así que también se puede deshacer.";
}
std::string when(int year, int month, int day, int hour, int minute, int second, long number) {
    std::string text = twoDigits(day) + "/" + twoDigits(month) + "/" + decimalText(year) + " " + twoDigits(hour) + ":" +
                       twoDigits(minute) + ":" + twoDigits(second);
    // The day-month-year and hour:minute:second form is padded to two digits, except the year. A
    // number above 1 tells apart sets with the same time and adds " (2)", " (3)"...; number 1 or
    // less adds nothing.
    if (number > 1) text += " (" + decimalText(number) + ")";
    return text;
}
std::string from(const std::string& tuxaFolder) { return "de " + tuxaFolder; }
std::string restoredFrom(const std::string& when) { return "restaurada de la copia del " + when; }
std::string line(const std::string& when, std::string_view what, const std::string& from, std::int64_t files,
                 std::int64_t records, std::int64_t unreadable) {
    std::string text = when + " - " + std::string(what) + " - " + from + " - " + counted(files, "tabla", "tablas") +
                       ", " + counted(records, "registro", "registros");
    // The unreadable tables are mentioned only when there are any.
    if (unreadable > 0) text += " (" + counted(unreadable, "tabla ilegible", "tablas ilegibles") + ")";
    return text;
}
std::string timetableLine(const std::string& when, const std::string& from, std::int64_t classes) {
    return when + " - " + std::string(kTimetable) + " - " + from + " - " + counted(classes, "clase", "clases");
}
std::string tableCount(const std::string& table, std::int64_t records) {
    return table + ": " + counted(records, "registro", "registros");
}
std::string tableUnreadable(const std::string& table, const std::string& cause) {
    return table + ": no se puede leer (" + cause + ")";
}
std::string timetableCount(std::int64_t classes) { return "TUXA_HORARIO.TXT: " + counted(classes, "clase", "clases"); }
std::string none(const std::string& horalinaSets, const std::string& tuxaSets) {
    return "No hay ninguna copia guardada que restaurar.\nLas copias se guardan cuando una exportación sustituye "
           "las tablas de Horalina (en " + horalinaSets + ") o una importación sustituye TUXA_HORARIO.TXT (en " +
           tuxaSets + ").";
}
std::string restored(const std::string& when, bool timetable, const std::string& keptFolder) {
    std::string text = "Copia del " + when + " restaurada: " +
                       (timetable ? "TUXA_HORARIO.TXT vuelve a ser el de esa copia."
                                  : "las tablas de Horalina vuelven a ser las de esa copia.");
    // With no kept folder, the second sentence about where the replaced files went is left out.
    if (!keptFolder.empty())
        text += std::string(timetable ? "\nEl que había se guarda en " : "\nLas que había se guardan en ") + keptFolder + ".";
    return text;
}
}  // namespace kept

namespace window_usage {
std::string help() {
    // The restore button's caption goes through withoutMnemonic, so its '&' is not shown; the help
    // caption and option texts are inserted as they stand.
    return std::string(
               "Modo de empleo: transhoralotuxa [exportar|importar CARPETA]\n"
               "\n"
               "Abre la ventana que pasa los datos de horarios de un centro entre los ficheros\n"
               "de TUXA y las tablas de Horalina.\n"
               "\n"
               "Sin argumentos ofrece las dos direcciones: se elige la carpeta de los ficheros\n"
               "TXT de TUXA y se pulsa el botón OK de la dirección.\n"
               "\n"
               "Con dos argumentos, como la arranca Horalina, ofrece solo la dirección del\n"
               "primero (exportar o importar), se cierra al terminar y deja el estado final en\n"
               "Horalina.ini: junto al programa o, si está instalado (en una carpeta bin o en\n"
               "una en la que el usuario no puede escribir), en $XDG_STATE_HOME/transhoralotuxa\n"
               "(o ~/.local/state/transhoralotuxa), que se crea si no existe. El segundo\n"
               "argumento no se lee.\n"
               "\n"
               "Sin argumentos, el botón ") +
           withoutMnemonic(kept::kButton) +
           " devuelve una copia guardada de las tablas de\n"
           "Horalina o de TUXA_HORARIO.TXT, elegida en una lista con su fecha, su carpeta\n"
           "de TUXA y sus registros.\n"
           "\n"
           "El botón " +
           std::string(window::kHelp) +
           " y la tecla F1 abren la ayuda.\n"
           "\n"
           "Opciones:\n"
           "  --help       " +
           std::string(usage::kHelp) + "\n  --version    " + std::string(usage::kVersion) + "\n";
}
std::string version(const std::string& version) { return std::string("transhoralotuxa ") + version + "\n"; }
}  // namespace window_usage

namespace report {

std::string statusText(int status) {
    // Only 1 and -1 have their own meanings; any other status, such as 0, reads "0 (no
    // transformado)".
    switch (status) {
        case 1: return "1 (transformado)";
        case -1: return "-1 (transformado, pero faltaba algún archivo de entrada)";
        default: return decimalText(status) + " (no transformado)";
    }
}
std::string checkStatusText(int status) { return "una exportación dejaría " + statusText(status); }
std::string dropLine(std::string_view source, std::int64_t number, bool records, std::string_view value) {
    const std::string place = std::string(source) + (records ? ", registro " : ", línea ") + decimalText(number);
    // With no value, only the place is given, such as "PROF.TXT, línea 4".
    if (value.empty()) return place;
    // A record is known by its values; its number is for whoever looks in the table.
    if (records) return std::string(value) + " (" + place + ")";
    // A line puts its value after the place: "PROF.TXT, línea 4: X".
    return place + ": " + std::string(value);
}
std::string recordLine(std::string_view file, std::int64_t line, std::string_view table, std::int64_t record,
                       std::string_view value) {
    std::string out = std::string(file) + ", línea " + decimalText(line) + " (" + std::string(table) + ", registro " +
                      decimalText(record) + ")";
    if (!value.empty()) out += ": " + std::string(value);
    return out;
}
std::string dropHeading(std::string_view table, std::string_view reason, std::int64_t count, bool records,
                        bool changed) {
    // A change count wins over the records flag, so changed values are counted as "valores
    // cambiados" whether records is set or not.
    return std::string(table) + ", " + std::string(reason) + ": " +
           (changed   ? counted(count, "valor cambiado", "valores cambiados")
            : records ? counted(count, "registro", "registros")
                      : counted(count, "línea", "líneas"));
}
std::string totals(std::int64_t dropped, std::int64_t warnings, std::int64_t notes) {
    return "En total: " + counted(dropped, "dato perdido o cambiado", "datos perdidos o cambiados") + ", " +
           counted(warnings, "aviso", "avisos") + " y " + counted(notes, "nota", "notas") + ".";
}
std::string labelled(std::string_view label, const std::string& value) {
    return std::string(label) + " \"" + value + "\"";
}
std::string named(std::string_view label, const std::string& code, const std::string& name) {
    return labelled(label, code) + (name.empty() ? "" : " (" + name + ")");
}
namespace {
std::string repeated(std::string_view label, std::string_view repeatedWord, std::string_view kept,
                     const std::string& code, const std::string& name, std::int64_t keptLine,
                     const std::string& keptName) {
    std::string out = named(label, code, name) + " " + std::string(repeatedWord);
    // With no earlier kept line (0 or less), the text ends at the repeated word. With keptLine 3
    // and keptName "Ana", it ends "repetido: se queda el de la línea 3 (Ana)".
    if (keptLine <= 0) return out;
    out += ": se queda " + std::string(kept) + " de la línea " + decimalText(keptLine);
    if (!keptName.empty()) out += " (" + keptName + ")";
    return out;
}
}  // namespace
std::string teacherRepeated(const std::string& code, const std::string& name, std::int64_t keptLine,
                            const std::string& keptName) {
    return repeated(kTeacher, "repetido", "el", code, name, keptLine, keptName);
}
std::string activityRepeated(const std::string& code, const std::string& name, std::int64_t keptLine,
                             const std::string& keptName) {
    return repeated(kActivity, "repetida", "la", code, name, keptLine, keptName);
}
std::string subjectValue(const std::string& subject, const std::string& identifier, const std::string& name) {
    return named(kSubject, subject, name) + (identifier.empty() ? "" : ", " + labelled(kIdentifier, identifier));
}
std::string_view dayName(int day) {
    static constexpr std::string_view kDays[] = {"lunes",   "martes", "miércoles", "jueves",
                                                 "viernes", "sábado", "domingo"};
    // Days 1 to 7 run from lunes to domingo; any other number gives an empty view, which classTime
    // replaces with "día n".
    return day >= 1 && day <= 7 ? kDays[day - 1] : std::string_view();
}
std::string classTime(int day, const std::string& from, const std::string& to) {
    const std::string_view name = dayName(day);
    std::string out = name.empty() ? "día " + decimalText(day) : std::string(name);
    // The times are added when either end is known, joined by an en dash, so a missing end leaves
    // that side blank.
    if (!from.empty() || !to.empty()) out += ", " + from + "–" + to;
    return out;
}
std::string slotValue(const std::string& day, const std::string& hour, const std::string& frame) {
    return "día " + day + ", hora " + hour + ", marco " + frame;
}
std::string classValue(const std::string& time, const std::vector<std::string>& parts) {
    std::string out = time;
    // The first part follows an em dash and later parts follow commas: time "lunes" and parts
    // {"A", "B"} give "lunes — A, B".
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? " — " : ", ") + parts[i];
    return out;
}
std::string characterLost(const std::string& around, const std::string& character, std::uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
    // An empty character means a control character, named only by its code point. %04X pads to at
    // least four digits, so 0x7 gives "U+0007".
    const std::string what = character.empty() ? std::string("del carácter de control ") + hex
                                               : "de \"" + character + "\" (" + hex + ")";
    return "\"" + around + "\": \"?\" en lugar " + what;
}
std::string bytesUnreadable(const std::string& around, const std::vector<unsigned>& bytes, const std::string& codePage) {
    std::string shown;
    for (const unsigned b : bytes) {
        // The bytes are joined by single spaces. The article and verb agree with their number:
        // {0x81, 0x8D} give "de los bytes 0x81 0x8D, que no son".
        if (!shown.empty()) shown += ' ';
        shown += hexByte(b);
    }
    const auto n = static_cast<std::int64_t>(bytes.size());
    return "\"" + around + "\": \"?\" en lugar " + std::string(agreeing(n, "del byte ", "de los bytes ")) + shown +
           std::string(agreeing(n, ", que no es", ", que no son")) + " ningún carácter en " + codePage;
}
std::string characterUnreadable(const std::string& around, const std::string& codePage) {
    return "\"" + around + "\": \"?\" en lugar de un carácter que no se puede leer en " + codePage;
}
std::string notWritten(const std::string& file, const std::string& cause) {
    return "no se ha podido escribir el informe " + file + ": " + cause;
}
std::string problems(std::int64_t dropped, std::int64_t warnings, std::int64_t notes,
                     const std::vector<std::string>& first, const std::string& file) {
    std::string text = std::string(kLostData) + ": " + decimalText(dropped) + "\n" + std::string(kWarnings) + ": " +
                       decimalText(warnings) + "\n" + std::string(kNotes) + ": " + decimalText(notes) + "\n";
    // The list of problems appears only when the caller passed some; the heading is singular for
    // exactly one. Each is shown with a bullet, in the order given.
    if (!first.empty()) {
        text += first.size() == 1 ? "\nEl problema:\n" : "\nLos primeros problemas:\n";
        for (const std::string& line : first) text += "• " + line + "\n";
    }
    return text + "\nLos detalles, y qué hacer con cada uno, están en el informe " + file + ".";
}
std::string boxLine(std::string_view reason, std::string_view entry) {
    std::string out(reason);
    // Only the first byte is raised to upper case, which suits ASCII reasons; an empty reason
    // stays empty before the colon.
    if (!out.empty()) out[0] = ascii::upper(out[0]);
    return out + ": " + std::string(entry);
}
std::string notOpened(const std::string& file, const std::string& cause) {
    return "No se puede abrir el informe " + file + ": " + cause + ".";
}
std::string undone(const std::string& keptFolder) {
    return "Exportación deshecha: las tablas de Horalina vuelven a ser las que había antes de ella.\n"
           "Las que escribió se guardan en " + keptFolder + ".";
}
}  // namespace report

namespace changes {
namespace {
std::string kinds(std::int64_t added, std::int64_t removed, std::int64_t changed) {
    return counted(added, "nuevo", "nuevos") + ", " + counted(removed, "quitado", "quitados") + ", " +
           counted(changed, "cambiado", "cambiados");
}
}  // namespace
std::string tableLine(std::string_view table, std::string_view keys, std::int64_t before, std::int64_t after,
                      std::int64_t added, std::int64_t removed, std::int64_t changed) {
    // The earlier count carries the noun and the later is bare, then the three kinds follow: "T
    // (por K): 10 registros antes, 12 ahora: 2 nuevos, 0 quitados, 0 cambiados".
    return std::string(table) + " (por " + std::string(keys) + "): " + counted(before, "registro", "registros") +
           " antes, " + decimalText(after) + " ahora: " + kinds(added, removed, changed);
}
std::string noPrevious(std::string_view table, std::int64_t after) {
    return std::string(table) + ": no había tabla anterior; " + counted(after, "registro nuevo", "registros nuevos");
}
std::string unchanged(std::string_view table, std::string_view keys, std::int64_t records) {
    return std::string(table) + " (por " + std::string(keys) + "): sin cambios, " +
           counted(records, "registro", "registros");
}
std::string recordLine(std::string_view code, std::string_view name, std::string_view before) {
    std::string out(code);
    // The name and the earlier value are each added only when non-empty, so a bare code comes back
    // unchanged.
    if (!name.empty()) out.append("  ").append(name);
    if (!before.empty()) out.append(" (antes: ").append(before).append(")");
    return out;
}
std::string more(std::int64_t n) { return "y " + decimalText(n) + " más"; }
std::string summaryLine(std::int64_t added, std::int64_t removed, std::int64_t changed) {
    // When all three are zero, a single word replaces the list of counts.
    if (added + removed + changed == 0) return "cambios: ninguno";
    return "cambios: " + kinds(added, removed, changed);
}
}  // namespace changes

}  // namespace tht::msg
