#pragma once
// Every text the user reads, in one place: the messages a run shows, the
// errors that stop it, the reasons a line is dropped, the words of the
// command line's summary and usage, and the captions of the window. The
// texts that Horalina's users already know are kept exactly as they stand.
// Values in the texts are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tht::msg {

// ---- what a run shows --------------------------------------------------------
inline constexpr std::string_view kFolderMissing = "No existe la carpeta";
// The command line's error beside it: the line above stays as the window shows it.
std::string folderMissing(const std::string& folder);
inline constexpr std::string_view kRunFinished = "Proceso finalizado";
inline constexpr std::string_view kNoSubjectsFile = "No existe archivo de asignaturas (TUXA_ASIGNAT.TXT)";
inline constexpr std::string_view kNoTeachersFile = "No existe archivo de profesores (TUXA_PROF.TXT)";
inline constexpr std::string_view kNoRoomsFile = "No existe archivo de aulas (TUXA_AULAS.TXT)";
inline constexpr std::string_view kNoGroupsFile = "No existe archivo de grupos (TUXA_GRUPO.TXT)";
inline constexpr std::string_view kNoAssignmentsFile = "No existe archivo de grupos (TUXA_ASIGNATGRUPO.TXT)";
inline constexpr std::string_view kNoCourseHoursFile = "No existe archivo de grupos (TUXA_ASIGNATCURSO.TXT)";
inline constexpr std::string_view kNoSessionsFile = "No existe archivo de grupos (TUXA_SESIONES.TXT)";

// ---- errors that stop a run --------------------------------------------------
// Files and folders.
std::string fileUnreadable(const std::string& file, const std::string& cause);
std::string folderUnreadable(const std::string& folder, const std::string& cause);
// The system's temporary folder, where a check copies Horalina's tables.
std::string temporaryFolderUnusable(const std::string& folder, const std::string& cause);
std::string fileUnwritable(const std::string& file, const std::string& cause);
// A folder where no file can be made (the folder's permissions, a read-only disk).
inline constexpr std::string_view kFolderUnwritable = "No se puede escribir en la carpeta";
std::string folderUnwritable(const std::string& folder, const std::string& cause);
// The new files took their names, but the folder could not be flushed: they
// are there, and a power cut could still undo the change.
std::string replacedNotDurable(const std::string& folder, const std::string& cause);
std::string codePageUnknown(const std::string& name);
// Horalina's tables.
std::string tablesFolderMissing(const std::string& folder, const std::string& cause);
std::string tableMissing(const std::string& table);
std::string tableInUse(const std::string& table);
std::string tableDamaged(const std::string& table, const std::string& cause);
std::string fieldMissing(const std::string& table, const std::string& field);
std::string fieldValue(const std::string& table, std::int64_t record, const std::string& field,
                       const std::string& value);
std::string valueTooWide(const std::string& table, const std::string& field, const std::string& value,
                         const std::string& file, std::int64_t line);
std::string fieldUnwritable(const std::string& table, const std::string& field, const std::string& type);
std::string tableReadOnly(const std::string& table);
// Values of TUXA files.
std::string notANumber(const std::string& value, const std::string& file, std::int64_t line);
std::string notATime(const std::string& value, const std::string& file, std::int64_t line);
std::string timeCutAtNul(const std::string& file, std::int64_t line);
// Horalina's data folder.
std::string folderBusy(const std::string& folder);
std::string dataFolderUnknown();
// restaurar.
std::string nothingKept(const std::string& folder);
std::string keptSetUnknown(const std::string& set, const std::string& folder);
// The settings file, and the folder where an installed window keeps it.
std::string stateFolderUnknown();
std::string stateFolderUncreatable(const std::string& folder, const std::string& cause);
std::string iniUnwritable(const std::string& file, const std::string& cause);
// Anything that is no error of ours: a fault of the program, named as such.
std::string internalError(const std::string& detail);

// What the operating system said, for the causes above.
namespace cause {
inline constexpr std::string_view kNotFound = "no existe";
inline constexpr std::string_view kPermissionDenied = "permiso denegado";
inline constexpr std::string_view kIsFolder = "es una carpeta";
inline constexpr std::string_view kDiskFull = "no queda espacio en el disco";
inline constexpr std::string_view kFileTooLarge = "el archivo es demasiado grande";
inline constexpr std::string_view kReadOnlyFileSystem = "el sistema de archivos es de solo lectura";
inline constexpr std::string_view kNotAFolder = "una parte de la ruta no es una carpeta";
inline constexpr std::string_view kInputOutput = "error de entrada/salida";
inline constexpr std::string_view kQuotaExceeded = "se ha superado la cuota de disco";
inline constexpr std::string_view kNameTooLong = "la ruta o el nombre es demasiado largo";
inline constexpr std::string_view kTooManyLinks = "demasiados enlaces simbólicos encadenados";
inline constexpr std::string_view kTooManyOpenFiles = "hay demasiados archivos abiertos";
inline constexpr std::string_view kDeviceMissing = "es un dispositivo que no está disponible";
inline constexpr std::string_view kOutOfMemory = "no hay memoria suficiente";
inline constexpr std::string_view kBusy = "está en uso";
inline constexpr std::string_view kExists = "ya existe";
inline constexpr std::string_view kFolderNotEmpty = "la carpeta no está vacía";
inline constexpr std::string_view kOtherFileSystem = "está en otro sistema de archivos";
inline constexpr std::string_view kInvalidOperation = "operación no válida para este archivo";
inline constexpr std::string_view kTryAgain = "no está disponible en este momento";
inline constexpr std::string_view kInterrupted = "la operación se interrumpió";
inline constexpr std::string_view kNoLocks = "no se puede bloquear el archivo";
inline constexpr std::string_view kStale = "el archivo ya no existe en el servidor";
inline constexpr std::string_view kNotSupported = "el sistema de archivos no admite la operación";
inline constexpr std::string_view kTooManyHardLinks = "demasiados enlaces";
inline constexpr std::string_view kSystemNotSupported = "el sistema no admite la operación";
inline constexpr std::string_view kNotOpen = "el archivo no está abierto";
inline constexpr std::string_view kConnectionClosed = "se ha cerrado la conexión";
inline constexpr std::string_view kNotRegularFile = "no es un archivo normal (es una tubería, un dispositivo o similar)";
inline constexpr std::string_view kNotOurJournal = "no es un diario de transhoralotuxa o está dañado";
std::string systemError(int number);  // the fallback for a number we have no text for
// Causes only Windows gives.
inline constexpr std::string_view kInUseByOtherProgram = "está en uso por otro programa";
inline constexpr std::string_view kDriveNotReady = "la unidad no está preparada";
std::string windowsError(unsigned long number);  // the fallback for a Windows error code we have no text for

// Why a table is damaged.
std::string headerIncomplete(std::uint64_t fileSize);
std::string notADbaseTable(unsigned versionByte);
std::string headerBeyondFile(std::uint64_t headerLength, std::uint64_t fileSize);
inline constexpr std::string_view kNoFieldListEnd = "falta el byte 0x0D que cierra la lista de campos";
std::string headerLengthMismatch(std::uint64_t declared, std::uint64_t fields);
std::string fieldWidthWrong(const std::string& field, char type, unsigned width, unsigned expected);
std::string recordLengthMismatch(std::uint64_t declared, std::uint64_t fields);
inline constexpr std::string_view kRecordsMisplaced = "los registros no empiezan donde dice la cabecera";
std::string recordsBeyondFile(std::uint64_t records, std::uint64_t recordLength, std::uint64_t fileSize);
}  // namespace cause

// ---- the three kinds of things a run tells -----------------------------------
// Data lost or changed (a line or record not carried across, or carried with
// a value changed or assumed) and warnings (something looks wrong, nothing
// was lost) are problems; notes are information only.
//
// A kind of lost or changed data, or of warning: the words that name it, and
// one plain sentence of what was done and what to do. The report gives the
// sentence beside each kind met, and the help page of messages lists them all.
struct Problem {
    std::string_view text;
    std::string_view advice;
};

// A warning as the report lists it: what looked odd, and its kind's sentence.
struct Warning {
    std::string text;
    std::string_view advice;
    bool operator==(const Warning&) const = default;
};

// ---- why a line or record yielded nothing, or took a fallback ---------------
namespace drop {
// The export.
inline constexpr Problem kSubjectWithoutCode{
    "asignatura sin código",
    "No se ha pasado a Horalina. Ponga el código de la asignatura en TUXA y vuelva a exportar."};
inline constexpr Problem kShortCodeTaken{
    "código corto ya usado tras el corte a 10 caracteres",
    "No se ha pasado a Horalina: su código de 10 caracteres sería el de otra asignatura. Cambie en TUXA el código "
    "o el identificador y vuelva a exportar."};
inline constexpr Problem kActivityRepeated{
    "código de actividad repetido (TUXA_ACTIVIDADES.TXT)",
    "No se ha pasado a Horalina: se queda la actividad de la línea anterior con ese código. Si son dos actividades "
    "distintas, dé a una otro código en TUXA y vuelva a exportar."};
inline constexpr Problem kTeacherRepeated{
    "código de profesor repetido",
    "No se ha pasado a Horalina: se queda el profesor de la línea anterior con ese código (las mayúsculas no "
    "cuentan). Si son dos profesores distintos, dé a uno otro código en TUXA y vuelva a exportar."};
inline constexpr Problem kEmptyTeacherRepeated{
    "profesor sin código, y no es el primero",
    "No se ha pasado a Horalina: ya había un profesor sin código. Ponga su código en TUXA y vuelva a exportar."};
inline constexpr Problem kSubjectNotInAsignomt{
    "asignatura que no está en ASIGNOMT",
    "No se ha pasado a Horalina: su asignatura no está en el archivo de asignaturas escrita igual (con las mismas "
    "mayúsculas y el mismo identificador). Corrija la línea en TUXA y vuelva a exportar."};
inline constexpr Problem kGroupNotInGrupost{
    "grupo que no está en GRUPOST",
    "Se ha pasado a Horalina sin turno, nivel, curso ni grupo. Añada el grupo al archivo de grupos de TUXA (o "
    "corrija su código) y vuelva a exportar."};
inline constexpr Problem kNoCourseLine{
    "sin línea de curso",
    "Se ha pasado a Horalina con 1 hora semanal porque falta su línea de curso. Añada la línea en TUXA y vuelva "
    "a exportar, o corrija las horas en Horalina."};
// Characters that windows-1252 cannot hold are stored as "?": codes that
// differed only in them are one code in the tables.
inline constexpr Problem kSubjectCodeMerged{
    "código de asignatura que, con «?» en lugar de los caracteres que windows-1252 no admite, es el de una línea "
    "anterior",
    "Se ha pasado a Horalina, pero con el mismo código que otra asignatura. Cambie en TUXA el código por uno sin "
    "esos caracteres y vuelva a exportar."};
inline constexpr Problem kSubjectCodeUnheld{
    "asignatura con caracteres que windows-1252 no admite: buscada en ASIGNOMT con «?» en su lugar",
    "Se ha pasado a Horalina con la asignatura que tiene ese código con «?», que puede ser otra. Cambie en TUXA el "
    "código por uno sin esos caracteres y vuelva a exportar."};
inline constexpr Problem kControlInTuxa{
    "carácter de control (salto de línea, tabulador, escape…) en la línea",
    "Se ha pasado a Horalina con un espacio en lugar de cada carácter de control. Corrija la línea en TUXA y "
    "vuelva a exportar."};
// A line carried with a character made "?": bytes that its page does not read
// as any character, or a character the tables' page lacks.
inline constexpr Problem kUnreadableCharacter{
    "texto que no se puede leer: se ha escrito «?» en su lugar",
    "Se ha pasado con «?» en lugar de lo que no se puede leer. Compruebe la página de códigos del archivo "
    "(TUXA_CODEPAGE) o guárdelo de nuevo desde TUXA, y vuelva a exportar."};
inline constexpr Problem kLostCharacter{
    "carácter que windows-1252, la página de códigos de las tablas, no admite: se ha escrito «?» en su lugar",
    "Se ha pasado con «?» en lugar del carácter. Si importa, cámbielo en TUXA por uno que se pueda guardar (una "
    "letra sin ese signo, por ejemplo) y vuelva a exportar."};
// The import.
inline constexpr Problem kDayZero{
    "clase sin día (DIA 0)",
    "No se ha pasado a TUXA. Ponga la clase en un día en Horalina y vuelva a importar."};
inline constexpr Problem kSlotNotInDiashorast{
    "día y hora que no están en DIASHORAST",
    "Se ha pasado a TUXA sin su código de tramo. Exporte de nuevo las sesiones desde TUXA, resuelva el horario en "
    "Horalina y vuelva a importar."};
inline constexpr Problem kTaskNotInAsignomt{
    "tarea que no está en ASIGNOMT",
    "Se ha pasado a TUXA con la tarea LEC (docencia). Si es otra tarea, corríjala en Horalina y vuelva a "
    "importar."};
inline constexpr Problem kSolutionSubjectNotInAsignomt{
    "asignatura que no está en ASIGNOMT",
    "Se ha pasado a TUXA con el código de Horalina y sin identificador, que TUXA puede no reconocer. Corrija la "
    "asignatura en Horalina y vuelva a importar."};
inline constexpr Problem kSolutionGroupNotInGrupost{
    "grupo que no está en GRUPOST",
    "Se ha pasado a TUXA con el código de Horalina, cortado a 10 caracteres, que TUXA puede no reconocer. Corrija "
    "el grupo en Horalina y vuelva a importar."};
inline constexpr Problem kRoomNotInAulat{
    "aula que no está en AULAT",
    "Se ha pasado a TUXA con el código de Horalina, cortado a 10 caracteres, que TUXA puede no reconocer. Corrija "
    "el aula en Horalina y vuelva a importar."};
inline constexpr Problem kControlInSolution{
    "carácter de control (salto de línea, tabulador, escape…) en un valor",
    "Se ha pasado a TUXA con un espacio en lugar de cada carácter de control. Corrija el valor en Horalina y vuelva "
    "a importar."};
inline constexpr Problem kControlInTitle{
    "carácter de control en el código de centro del título",
    "TUXA_HORARIO.TXT lleva un espacio en lugar de cada carácter de control. Corrija la línea de título en TUXA y "
    "vuelva a importar."};

// Every kind above, for the help page of messages.
inline constexpr const Problem* kAll[] = {
    &kSubjectWithoutCode, &kShortCodeTaken,    &kActivityRepeated,  &kTeacherRepeated,
    &kEmptyTeacherRepeated, &kSubjectNotInAsignomt, &kGroupNotInGrupost, &kNoCourseLine,
    &kSubjectCodeMerged,  &kSubjectCodeUnheld, &kControlInTuxa,     &kUnreadableCharacter,
    &kLostCharacter,      &kDayZero,
    &kSlotNotInDiashorast, &kTaskNotInAsignomt, &kSolutionSubjectNotInAsignomt, &kSolutionGroupNotInGrupost,
    &kRoomNotInAulat,     &kControlInSolution, &kControlInTitle,
};
}  // namespace drop

// ---- what looked odd, although the run went on -------------------------------
namespace warn {
// Each kind: how the help page names it, and what was done and what to do.
inline constexpr Problem kNoTrailerLine{
    "… no termina con su línea final (9): puede estar incompleto",
    "Se han pasado las líneas que tiene. Compruebe en TUXA que el archivo está completo y, si no lo está, "
    "expórtelo de nuevo desde TUXA y vuelva a exportar."};
inline constexpr Problem kBigChange{
    "cambio grande en …: n registros antes, m ahora",
    "Se ha pasado a Horalina y la tabla anterior está guardada. Compruebe que la carpeta de TUXA es la buena; si "
    "no lo es, deshaga la exportación (transhoralotuxa-cli restaurar devuelve las tablas anteriores)."};
inline constexpr Problem kPreviousUnreadable{
    "no se ha podido comparar … con la tabla que había",
    "La tabla nueva se ha escrito; solo falta la lista de cambios. No hace falta hacer nada."};
inline constexpr Problem kTimetableNotKept{
    "no se ha guardado copia del TUXA_HORARIO.TXT anterior",
    "Se ha escrito el TUXA_HORARIO.TXT nuevo; el anterior no se puede recuperar. Compruebe que la carpeta de TUXA "
    "permite crear archivos."};
inline constexpr Problem kEmptySolution{
    "SOLUC.DBF no tiene registros",
    "Se ha escrito un TUXA_HORARIO.TXT sin clases. Resuelva el horario en Horalina y vuelva a importar."};
inline constexpr Problem kTextEndedAtNul{
    "… carácter nulo en la línea n: el texto termina ahí",
    "No se ha leído lo que sigue al carácter nulo. El archivo está dañado: expórtelo de nuevo desde TUXA y vuelva "
    "a exportar."};
inline constexpr Problem kNulsReadAsSpaces{
    "… carácter nulo en la línea n: se ha leído como espacio",
    "Se ha pasado con un espacio en su lugar, para que las columnas no se muevan. Revise esa línea en TUXA."};
inline constexpr Problem kLoneCarriageReturns{
    "… retorno de carro suelto …: cada uno une dos líneas en una",
    "Las dos líneas se han leído como una y la segunda se ha perdido. Guarde el archivo con saltos de línea de "
    "Windows y vuelva a exportar."};
inline constexpr Problem kValueWiderThanColumn{
    "… valores de … más anchos que su columna",
    "Se ha escrito entero y desplaza el resto de la línea de TUXA_HORARIO.TXT, que TUXA leerá mal. Acorte el "
    "código en Horalina y vuelva a importar."};
inline constexpr Problem kNoActivitiesFile{
    "no existe el archivo de actividades TUXA_ACTIVIDADES.TXT",
    "ASIGNOMT tiene solo las asignaturas, sin guardias, recreos ni otras actividades. Si el centro las tiene, "
    "exporte ese archivo desde TUXA a la carpeta y vuelva a exportar."};
inline constexpr Problem kNoCourseHoursFile{
    "no existe el archivo de horas por curso tuxa_asignatcurso.txt",
    "ASIGT se ha pasado a Horalina sin horas ni sesiones. Exporte ese archivo desde TUXA a la carpeta y vuelva a "
    "exportar."};
inline constexpr Problem kCommitUndone{
    "una ejecución anterior se detuvo mientras cambiaba las tablas: se han restaurado las tablas anteriores",
    "Los cambios de esa ejecución no están: las tablas son las de antes de ella. Vuelva a hacerla si los quería."};
inline constexpr Problem kInterruptedCommitFound{
    "la carpeta … tiene un cambio de tablas sin terminar",
    "No se ha cambiado nada: la comprobación compara con las tablas tal como están ahora, a medio cambiar. La "
    "próxima exportación o importación terminará o deshará ese cambio antes de empezar."};

// Every kind above, for the help page of messages.
inline constexpr const Problem* kAll[] = {
    &kNoTrailerLine,    &kBigChange,           &kPreviousUnreadable,   &kTimetableNotKept,
    &kEmptySolution,    &kTextEndedAtNul,      &kNulsReadAsSpaces,     &kLoneCarriageReturns,
    &kValueWiderThanColumn,
    &kNoActivitiesFile, &kNoCourseHoursFile,   &kCommitUndone,         &kInterruptedCommitFound,
};

Warning noTrailerLine(const std::string& file);
// A table that lost more than a third of its records, or all of them: the
// wrong TUXA folder, or one only partly refreshed.
Warning bigChange(std::string_view table, std::int64_t before, std::int64_t after, std::int64_t removed);
// The table the export replaced could not be read: nothing to compare with.
Warning previousUnreadable(std::string_view table, const std::string& cause);
// The TUXA folder could not take our lock: the timetable replaced with no copy of the old one.
Warning timetableNotKept(const std::string& cause);
// Horalina leaves SOLUC empty until it has a solution: the timetable written is empty too.
Warning emptySolution();
Warning textEndedAtNul(const std::string& file, std::int64_t count, std::int64_t line, std::int64_t linesNotRead);
Warning nulsReadAsSpaces(const std::string& file, std::int64_t count, std::int64_t firstLine);
Warning loneCarriageReturns(const std::string& file, std::int64_t count, std::int64_t firstLine);
Warning valueWiderThanColumn(const std::string& field, std::size_t width, std::int64_t count,
                             std::int64_t firstRecord, const std::string& value);
// The optional files of the export, missing: the run goes on without them.
Warning noActivitiesFile(const std::string& file);
Warning noCourseHoursFile(const std::string& file);
// A run found a commit that an earlier run left unfinished, and undid it.
Warning commitUndone();
// A check found such a commit in Horalina's folder, which it leaves as it is.
Warning interruptedCommitFound(const std::string& folder);
}  // namespace warn

// ---- information only: told in the report, no problem -----------------------
namespace note {
// A run found the tables of a run that was stopped while they took their names, and finished the change.
inline constexpr std::string_view kCommitFinished =
    "una ejecución anterior se detuvo mientras cambiaba las tablas: se ha completado el cambio";

// How a file was read, each as the help page names it.
inline constexpr std::string_view kReadAsUtf8 = "… está guardado en UTF-8 y se ha leído como UTF-8";
inline constexpr std::string_view kMixedLines = "… mezcla líneas guardadas en UTF-8 y en …";
inline constexpr std::string_view kReadAsUtf16 = "… está guardado en UTF-16… y se ha leído como UTF-16…";
inline constexpr std::string_view kCrLineEnds = "las líneas del archivo … terminan en un retorno de carro sin salto de línea";
std::string readAsUtf8(const std::string& file, const std::string& codePage);
// Lines in UTF-8 and lines in the page, each read as it is: the count and the first of the page's.
std::string mixedLines(const std::string& file, const std::string& codePage, std::int64_t pageLines,
                       std::int64_t firstPageLine);
std::string readAsUtf16(const std::string& file, const std::string& form);  // form: "UTF-16LE", "UTF-16BE"
std::string crLineEnds(const std::string& file);

// Every note, for the help page of messages.
inline constexpr std::string_view kAll[] = {kCommitFinished, kReadAsUtf8, kMixedLines, kReadAsUtf16, kCrLineEnds};
}  // namespace note

// ---- the command line's summary and usage ------------------------------------
namespace summary {
inline constexpr std::string_view kNoInputFile = "sin archivo de entrada, no se ha cambiado";
// Also the run report's: "1 escrito de 2 leídos".
std::string writtenOfRead(std::int64_t written, std::int64_t read);
// Also the run report's: "2 líneas descartadas: reason" / "1 registro: reason".
std::string dropped(std::int64_t count, bool records, std::string_view reason);
// "2 valores cambiados: reason": lines carried with a value changed, each change counted.
std::string changedLines(std::int64_t count, std::string_view reason);
// What the numbers that follow count: "línea", "registros".
std::string_view numbersLabel(std::int64_t count, bool records);
inline constexpr std::string_view kWarning = "aviso";
inline constexpr std::string_view kNote = "nota";
}  // namespace summary

namespace usage {
inline constexpr std::string_view kProgram =
    "transhoralotuxa-cli: pasa datos entre los ficheros de TUXA y las tablas de Horalina";
inline constexpr std::string_view kExport =
    "De TUXA a Horalina: recrea las tablas de Horalina, guarda las que reemplaza y dice qué ha cambiado";
inline constexpr std::string_view kImport = "De Horalina a TUXA: escribe TUXA_HORARIO.TXT";
inline constexpr std::string_view kFolder = "Carpeta de los ficheros TXT de TUXA";
inline constexpr std::string_view kHtemp =
    "Carpeta de datos de Horalina (por defecto $HORALINA_HTEMP o C:\\HTEMP de Wine)";
inline constexpr std::string_view kIni = "Archivo en el que escribir el estado final ([Transformadores] Transformado)";
inline constexpr std::string_view kCheck =
    "Comprueba la exportación sin reemplazar nada en la carpeta de Horalina y da el informe, con lo que cambiaría";
inline constexpr std::string_view kReport =
    "Archivo en el que escribir el informe (por defecto INFORME_TRANSHORALOTUXA.TXT en la carpeta de Horalina; "
    "comprobar lo escribe en la salida estándar)";
inline constexpr std::string_view kQuiet = "Sin resumen por tabla en la salida de errores";
// restaurar: what it does, where the kept sets are and how many are kept.
std::string restore(std::string_view keptFolder, std::size_t kept);
inline constexpr std::string_view kSet = "Nombre de la copia guardada que devolver (de la lista de --lista)";
inline constexpr std::string_view kList = "Lista las copias guardadas, de la más antigua a la más reciente, y termina";
inline constexpr std::string_view kTimetable =
    "Devuelve TUXA_HORARIO.TXT en la carpeta de TUXA en lugar de las tablas de Horalina";
// --lista: one line per kept set, and what to say when there is none.
// "2026-12-11 12.30.05  (ASIGNOMT.DBF, ...)", then where the tables came from when given.
std::string keptSetLine(const std::string& name, const std::vector<std::string>& files, const std::string& from = {});
std::string noKeptSets(const std::string& folder);
inline constexpr std::string_view kHelp = "Muestra esta ayuda y termina";
inline constexpr std::string_view kVersion = "Muestra la versión y termina";
// The headings of --help, each beside the English word the parser would print.
inline constexpr std::string_view kOptionsGroup = "Opciones";
inline constexpr std::string_view kDirectionsGroup = "Órdenes";
inline constexpr std::pair<std::string_view, std::string_view> kHelpLabels[] = {
    {"Usage", "Uso"},           {"OPTIONS", "OPCIONES"},  {"SUBCOMMAND", "ORDEN"}, {"SUBCOMMANDS", "ÓRDENES"},
    {"Positionals", "Argumentos"}, {"REQUIRED", "(obligatoria)"}, {"TEXT", "TEXTO"}, {"Env", "Variable"},
    {"Needs", "Requiere"},      {"Excludes", "Excluye"},
};
inline constexpr std::string_view kLine =
    "Uso: transhoralotuxa-cli exportar|importar CARPETA [--htemp DIR] [--ini FICHERO] [--informe FICHERO] [--quiet]\n"
    "     transhoralotuxa-cli comprobar CARPETA [--htemp DIR] [--informe FICHERO] [--quiet]\n"
    "     transhoralotuxa-cli restaurar CARPETA [--htemp DIR] [--conjunto NOMBRE] [--lista] [--horario] [--ini FICHERO] "
    "[--informe FICHERO] [--quiet]";
inline constexpr std::string_view kMissingDirection = "falta la orden: exportar, importar, comprobar o restaurar";
inline constexpr std::string_view kMissingFolder = "falta la carpeta de TUXA (CARPETA)";
// "sobra el argumento b", "sobran los argumentos b c": in the order given.
std::string unexpectedArguments(const std::vector<std::string>& arguments);
std::string missingValue(const std::string& option);
std::string repeatedOption(const std::string& option);
std::string emptyValue(const std::string& what);
inline constexpr std::string_view kInvalidArguments = "argumentos no válidos";
std::string wrongUsage(std::string_view detail);
}  // namespace usage

// ---- the window ----------------------------------------------------------------
namespace window {
inline constexpr std::string_view kApplicationTitle = "transHoraloTuxa";
inline constexpr std::string_view kCaption = "Exportar e importar datos entre Horalina y TUXA";
inline constexpr std::string_view kExportDirection = "Transformar datos desde TUXA hacia Horalina ";
inline constexpr std::string_view kImportDirection = "Transformar datos desde Horalina hacia TUXA";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kFolderPrompt = "Carpeta en la que se encuentran los Ficheros TXT de TUXA";
inline constexpr std::string_view kCurrentFolder = "Ruta Actual:";
inline constexpr std::string_view kProductLabel = "TransHoralinaTUXA para HL18 V-1.0";
inline constexpr std::string_view kClose = "&Salir";
inline constexpr std::string_view kCloseBox = "Cerrar";
inline constexpr std::string_view kHelp = "F1 AYUDA";
// Names for a screen reader where the form shows none.
inline constexpr std::string_view kDrivesName = "Unidad de la carpeta";
inline constexpr std::string_view kHelpTextName = "Texto de la ayuda";
std::string helpTitle(const std::string& version);
inline constexpr std::string_view kHelpContents = "&Contenido";
inline constexpr std::string_view kHelpBack = "&Atrás";
inline constexpr std::string_view kHelpForward = "A&delante";
std::string helpMissing(const std::string& helpFile, const std::string& where);
std::string helpPageMissing(const std::string& page, const std::string& helpFile);
std::string helpWithoutContents(const std::string& helpFile);
std::string helpWithoutTopic(const std::string& helpFile, int context);
// Windows' help viewer and the compiled help file beside the program.
std::string helpNotOpened(const std::string& helpFile, const std::string& cause);
inline constexpr std::string_view kNoHelpViewer = "falta el visor de ayuda de Windows (hhctrl.ocx)";
inline constexpr std::string_view kHelpRefused = "el visor de ayuda no ha podido mostrarla";
std::string helpTopicRefused(int context);
}  // namespace window

// ---- the window's restore: the kept sets listed, one chosen and brought back ------
namespace kept {
// The window's button, beside nothing of the form's own.
inline constexpr std::string_view kButton = "&Restaurar...";
inline constexpr std::string_view kTitle = "Restaurar una copia guardada";
// What the dialog says above its list: where the sets are, and that the ones there now are kept in turn.
std::string intro(const std::string& horalinaSets, const std::string& tuxaSets);
inline constexpr std::string_view kListLabel = "&Copias guardadas (la más reciente arriba):";
inline constexpr std::string_view kListName = "Copias guardadas";  // the list's name for a screen reader
inline constexpr std::string_view kDetailsName = "Contenido de la copia elegida";
inline constexpr std::string_view kRestore = "&Restaurar";
inline constexpr std::string_view kCancel = "Cancelar";
// What a set holds.
inline constexpr std::string_view kTables = "tablas de Horalina";
inline constexpr std::string_view kTimetable = "horario TUXA_HORARIO.TXT";
// "11/12/2026 12:30:05", then " (2)" for the second set kept in that second.
std::string when(int year, int month, int day, int hour, int minute, int second, long number);
// Where its data came from, as its report says; told apart when unknown.
std::string from(const std::string& tuxaFolder);
std::string restoredFrom(const std::string& when);  // a set that a restore had brought back
inline constexpr std::string_view kFromUnknown = "carpeta de TUXA desconocida";
// "11/12/2026 12:30:05 - tablas de Horalina - de C:\escuela - 6 tablas, 312 registros"
std::string line(const std::string& when, std::string_view what, const std::string& from, std::int64_t files,
                 std::int64_t records, std::int64_t unreadable);
std::string timetableLine(const std::string& when, const std::string& from, std::int64_t classes);
// One line per table of the set chosen: "PROFT: 45 registros", or why it cannot be counted.
std::string tableCount(const std::string& table, std::int64_t records);
std::string tableUnreadable(const std::string& table, const std::string& cause);
std::string timetableCount(std::int64_t classes);  // "TUXA_HORARIO.TXT: 3 clases"
// No set kept in either folder.
std::string none(const std::string& horalinaSets, const std::string& tuxaSets);
// The set is back: where what it replaced is kept (empty: nothing was there).
std::string restored(const std::string& when, bool timetable, const std::string& keptFolder);
}  // namespace kept

// ---- what the window answers to --help and --version, without opening ---------
namespace window_usage {
// Usage lines, paragraphs and options, as a manual page generator reads them.
std::string help();
std::string version(const std::string& version);
}  // namespace window_usage

// ---- where Horalina's tables came from (ORIGEN_TRANSHORALOTUXA.TXT) -------------
namespace origin {
// Beside the report, and like it no name Horalina reads.
inline constexpr std::string_view kFileName = "ORIGEN_TRANSHORALOTUXA.TXT";
inline constexpr std::string_view kTitle = "ORIGEN DE LAS TABLAS DE HORALINA DE ESTA CARPETA";
inline constexpr std::string_view kPurpose =
    "Lo escribe transHoraloTuxa con cada exportación y lo guarda con las tablas en cada copia, "
    "para que la lista de copias diga de qué carpeta de TUXA vienen. No lo borre ni lo cambie.";
}  // namespace origin

// ---- the run report (INFORME_TRANSHORALOTUXA.TXT) ------------------------------
namespace report {
inline constexpr std::string_view kFileName = "INFORME_TRANSHORALOTUXA.TXT";
inline constexpr std::string_view kTitle = "INFORME DE TRANSHORALOTUXA";
inline constexpr std::string_view kExport = "exportar (de TUXA a Horalina)";
inline constexpr std::string_view kImport = "importar (de Horalina a TUXA)";
inline constexpr std::string_view kCheck = "comprobar (exportar sin reemplazar nada en la carpeta de Horalina)";
inline constexpr std::string_view kRun = "Ejecución";
inline constexpr std::string_view kDate = "Fecha";
inline constexpr std::string_view kTuxaFolder = "Carpeta de TUXA";
inline constexpr std::string_view kHoralinaFolder = "Carpeta de Horalina";
inline constexpr std::string_view kOutcome = "Resultado";
inline constexpr std::string_view kCompleted = "completado";
inline constexpr std::string_view kStopped = "detenido por un error: no se ha reemplazado nada";
inline constexpr std::string_view kStoppedNotDurable =
    "detenido por un error después de reemplazar los archivos: están los nuevos, sin asegurar en el disco";
inline constexpr std::string_view kFolderMissing = "no existe la carpeta de TUXA";
inline constexpr std::string_view kStatus = "Estado";
std::string statusText(int status);
inline constexpr std::string_view kStatusUnchanged = "sin cambio";
// Where the run kept what it replaced, so that `restaurar` can bring it back.
inline constexpr std::string_view kKept = "Copia de lo reemplazado";
inline constexpr std::string_view kKeptNothing = "ninguna: no había nada que reemplazar";
inline constexpr std::string_view kRestored = "Copia restaurada";
inline constexpr std::string_view kRestore = "restaurar (devuelve una copia guardada)";
inline constexpr std::string_view kError = "Error";
inline constexpr std::string_view kTables = "Tablas y archivos";
inline constexpr std::string_view kNoInputFile = "sin archivo de entrada: no se ha cambiado";
// A check replaces nothing: what the export would leave, said as such.
inline constexpr std::string_view kChecked = "comprobado: no se ha cambiado nada en la carpeta de Horalina";
std::string checkStatusText(int status);
// "tuxa_prof.txt, línea 27: value"; a record of a table, "value (SOLUC, registro 96)".
std::string dropLine(std::string_view source, std::int64_t number, bool records, std::string_view value);
// A record made from a line: "tuxa_asignatgrupo.txt, línea 90 (ASIGT, registro 97): value".
std::string recordLine(std::string_view file, std::int64_t line, std::string_view table, std::int64_t record,
                       std::string_view value);
// The three kinds, as the report heads them.
inline constexpr std::string_view kLostData = "Datos perdidos o cambiados";
inline constexpr std::string_view kWarnings = "Avisos";
inline constexpr std::string_view kNotes = "Notas";
inline constexpr std::string_view kNoLostData = "ninguno";
inline constexpr std::string_view kNoWarnings = "ninguno";
inline constexpr std::string_view kNoNotes = "ninguna";
// "ASIGT, asignatura que no está en ASIGNOMT: 2 líneas"
// "PROFT, código de profesor repetido: 1 línea"; lines carried with a value
// changed are counted by their values.
std::string dropHeading(std::string_view table, std::string_view reason, std::int64_t count, bool records,
                        bool changed = false);
std::string totals(std::int64_t dropped, std::int64_t warnings, std::int64_t notes);
// The values a drop names.
std::string labelled(std::string_view label, const std::string& value);  // label "value"
// label "code" (name), or label "code" without a name.
std::string named(std::string_view label, const std::string& code, const std::string& name);
inline constexpr std::string_view kTeacher = "profesor";
inline constexpr std::string_view kActivity = "actividad";
inline constexpr std::string_view kGroup = "grupo";
inline constexpr std::string_view kRoom = "aula";
inline constexpr std::string_view kTask = "tarea";
inline constexpr std::string_view kSubject = "asignatura";
inline constexpr std::string_view kName = "nombre";
inline constexpr std::string_view kIdentifier = "identificador";
inline constexpr std::string_view kSlot = "tramo";
inline constexpr std::string_view kDay = "día";
inline constexpr std::string_view kCentre = "código de centro";
// A code that an earlier line keeps: 'profesor "garc" (GARCÍA LÓPEZ, ANA) repetido: se queda el de la
// línea 12 (GARCÍA PÉREZ, MARÍA)'.
std::string teacherRepeated(const std::string& code, const std::string& name, std::int64_t keptLine,
                            const std::string& keptName);
std::string activityRepeated(const std::string& code, const std::string& name, std::int64_t keptLine,
                             const std::string& keptName);
// 'asignatura "MUSICA" (Música), identificador "10014"'
std::string subjectValue(const std::string& subject, const std::string& identifier, const std::string& name = {});
// A class of the timetable as Horalina shows it: "lunes, 09:00–09:50 — profesor ..., grupo ..., asignatura
// ..., aula ...", each part named when it has a value.
std::string classTime(int day, const std::string& from, const std::string& to);
std::string slotValue(const std::string& day, const std::string& hour, const std::string& frame);
inline constexpr std::string_view kNoDay = "sin día";
std::string classValue(const std::string& time, const std::vector<std::string>& parts);
// The day's name for its number 1 to 7; empty for any other.
std::string_view dayName(int day);
// A character made "?", with the text around it as it reached the tables:
// the character and its code (no character for a control character), the
// bytes that no character of `codePage` is, or neither where they are not known.
std::string characterLost(const std::string& around, const std::string& character, std::uint32_t code);
std::string bytesUnreadable(const std::string& around, const std::vector<unsigned>& bytes, const std::string& codePage);
std::string characterUnreadable(const std::string& around, const std::string& codePage);
std::string notWritten(const std::string& file, const std::string& cause);
// The window, after a completed run with something to tell: the count of
// each kind, the first problems one a line, and where the report is.
std::string problems(std::int64_t dropped, std::int64_t warnings, std::int64_t notes,
                     const std::vector<std::string>& first, const std::string& file);
// A problem on the box's one line: "reason: entry".
std::string boxLine(std::string_view reason, std::string_view entry);
inline constexpr std::string_view kOpenQuestion = "¿Desea abrir el informe ahora?";
inline constexpr std::string_view kProblemsTitle = "Informe de la ejecución";
inline constexpr std::string_view kOpenReport = "Abrir el informe";
// After an export that replaced a set: the box offers to bring that set back.
inline constexpr std::string_view kUndoExport = "Deshacer la exportación";
inline constexpr std::string_view kUndoOffer =
    "Si los datos no son los esperados, puede deshacer la exportación: vuelven las tablas de Horalina que había antes.";
// The undo done: where the tables the export wrote are kept in turn.
std::string undone(const std::string& keptFolder);
inline constexpr std::string_view kNoViewer = "el sistema no tiene con qué abrirlo";
std::string notOpened(const std::string& file, const std::string& cause);
}  // namespace report

// ---- what an export changes in each table, by its codes (report and summary) ---
namespace changes {
inline constexpr std::string_view kTitle = "Cambios frente a las tablas que había";
// An export into a folder without any of the tables: said once, not record by record.
inline constexpr std::string_view kFirstExport =
    "no había tablas anteriores en la carpeta de Horalina: es la primera exportación, todos los registros son nuevos";
// "PROFT (por ABREV): 45 registros antes, 44 ahora: 1 nuevo, 2 quitados, 1 cambiado"
std::string tableLine(std::string_view table, std::string_view keys, std::int64_t before, std::int64_t after,
                      std::int64_t added, std::int64_t removed, std::int64_t changed);
std::string noPrevious(std::string_view table, std::int64_t after);  // a table that was not there
std::string unchanged(std::string_view table, std::string_view keys, std::int64_t records);
inline constexpr std::string_view kAdded = "nuevos";
inline constexpr std::string_view kRemoved = "quitados";
inline constexpr std::string_view kChanged = "cambiados";
// A record by its codes and name; a changed one with its name before, when that changed.
std::string recordLine(std::string_view code, std::string_view name, std::string_view before);
inline constexpr std::string_view kCodeSeparator = " / ";
std::string more(std::int64_t n);  // "y 12 más"
// The summary's line for a table: "cambios: 1 nuevo, 2 quitados, 1 cambiado".
std::string summaryLine(std::int64_t added, std::int64_t removed, std::int64_t changed);
inline constexpr std::string_view kSummaryNoPrevious = "cambios: no había tabla anterior";
}  // namespace changes

}  // namespace tht::msg
