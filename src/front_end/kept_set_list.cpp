#include "front_end/kept_set_list.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/ascii.h"
#include "base/messages.h"
#include "platform/error.h"
#include "platform/files.h"
#include "run/horalina_tables.h"
#include "run/report_fields.h"
#include "run/tables_origin.h"
#include "store/kept_sets.h"
#include "store/table_scan.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTimetableFile = "TUXA_HORARIO.TXT";

// The order in which the export writes them; any other table of a set comes after, by name.
constexpr std::array<std::string_view, 6> kExportOrder = {
    horalina::Asignomt::name, horalina::Proft::name, horalina::Aulat::name,
    horalina::Grupost::name,  horalina::Asigt::name, horalina::Diashorast::name};

// "2026-12-11 12.30.05" and "2026-12-11 12.30.05 (2)" as the user reads them.
std::string whenOf(const std::string& name) {
    const auto number = [&](std::size_t at, std::size_t width) {
        int n = 0;
        for (std::size_t i = at; i < at + width && i < name.size(); ++i) n = n * 10 + (name[i] - '0');
        return n;
    };
    long copy = 1;
    if (const std::size_t open = name.find(" ("); open != std::string::npos) copy = std::atol(name.c_str() + open + 2);
    return msg::kept::when(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), copy);
}

// Where a set of tables came from: the file of ours kept with them, else
// (a set kept before that file was written) the report kept with it when it
// is the export's that wrote them, or the restore's that brought them back.
// A report of another run (an import made after the export) does not say.
}  // namespace

std::string keptSetOrigin(const fs::path& set) {
    namespace r = msg::report;
    if (const auto folder = tablesOriginFolder(set)) return msg::kept::from(*folder);
    try {
        const auto report = findEntry(set, r::kFileName);
        if (!report) return std::string(msg::kept::kFromUnknown);
        const std::string head = reportHead(*report);
        const auto run = reportField(head, r::kRun);
        if (run == r::kExport)
            if (const auto folder = reportField(head, r::kTuxaFolder)) return msg::kept::from(*folder);
        if (run == r::kRestore)
            if (const auto restored = reportField(head, r::kRestored))
                return msg::kept::restoredFrom(whenOf(displayPath(pathFromUtf8(*restored).filename())));
    } catch (const Error&) {
        // An unreadable report leaves the origin unknown; the tables are what is restored.
    }
    return std::string(msg::kept::kFromUnknown);
}

namespace {

// "PROFT" for "proft.dbf"; empty for any other file.
std::string tableName(const fs::path& file) {
    const std::string name = ascii::upper(std::string_view(displayPath(file.filename())));
    if (name.size() <= 4 || !name.ends_with(".DBF")) return {};
    return name.substr(0, name.size() - 4);
}

std::size_t exportPlace(const std::string& table) {
    return static_cast<std::size_t>(std::ranges::find(kExportOrder, table) - kExportOrder.begin());
}

std::vector<fs::path> filesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (fileExists(it->path())) files.push_back(it->path());
    return files;
}

std::optional<KeptSetEntry> tablesEntry(const KeptSet& set) {
    std::vector<std::string> tables;
    for (const fs::path& file : filesOf(set.folder))
        if (std::string table = tableName(file); !table.empty()) tables.push_back(std::move(table));
    if (tables.empty()) return std::nullopt;  // a timetable's set, in a folder that is both
    std::ranges::sort(tables, [](const std::string& a, const std::string& b) {
        return exportPlace(a) != exportPlace(b) ? exportPlace(a) < exportPlace(b) : a < b;
    });
    KeptSetEntry entry{.timetable = false, .name = set.name, .when = whenOf(set.name)};
    std::int64_t records = 0, unreadable = 0;
    for (const std::string& table : tables) {
        try {
            TableScan scan = TableScan::open(set.folder, table);
            std::int64_t n = 0;
            while (scan.next()) ++n;
            records += n;
            entry.details += msg::kept::tableCount(table, n) + "\n";
        } catch (const Error& e) {
            ++unreadable;
            entry.details += msg::kept::tableUnreadable(table, e.what()) + "\n";
        }
    }
    if (!entry.details.empty()) entry.details.pop_back();
    entry.line = msg::kept::line(entry.when, msg::kept::kTables, keptSetOrigin(set.folder),
                                 static_cast<std::int64_t>(tables.size()), records, unreadable);
    return entry;
}

// The timetable's classes: its detail lines, each starting with "1".
std::optional<std::int64_t> classesIn(const fs::path& file) {
    try {
        InputFile in(file);
        std::int64_t classes = 0;
        bool lineStart = true;
        char buffer[65536];
        for (std::size_t n; (n = in.read(buffer, sizeof buffer)) > 0;)
            for (std::size_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (lineStart && c == '1') ++classes;
                lineStart = c == '\n';
            }
        return classes;
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<KeptSetEntry> timetableEntry(const KeptSet& set, const fs::path& tuxaFolder) {
    const auto file = findEntry(set.folder, kTimetableFile);
    if (!file) return std::nullopt;
    KeptSetEntry entry{.timetable = true, .name = set.name, .when = whenOf(set.name)};
    const std::string from = msg::kept::from(displayPath(tuxaFolder));
    const auto classes = classesIn(*file);
    entry.line = msg::kept::timetableLine(entry.when, from, classes.value_or(0));
    entry.details = classes ? msg::kept::timetableCount(*classes)
                            : msg::kept::tableUnreadable(std::string(kTimetableFile), std::string(msg::cause::kInputOutput));
    return entry;
}

}  // namespace

std::vector<KeptSetEntry> keptSetEntries(const fs::path& htemp, const fs::path& tuxaFolder) {
    std::vector<KeptSetEntry> entries;
    std::error_code ec;
    const bool oneFolder = fs::equivalent(htemp, tuxaFolder, ec);
    for (const KeptSet& set : listKeptSets(htemp)) {
        if (auto entry = tablesEntry(set)) entries.push_back(std::move(*entry));
        if (oneFolder)
            if (auto entry = timetableEntry(set, tuxaFolder)) entries.push_back(std::move(*entry));
    }
    if (!oneFolder)
        for (const KeptSet& set : listKeptSets(tuxaFolder))
            if (auto entry = timetableEntry(set, tuxaFolder)) entries.push_back(std::move(*entry));
    // Oldest first from each folder; the newest first for the user. A set's
    // name sorts as its date, and two sets of one second by their number.
    const auto order = [](const KeptSetEntry& e) {
        const std::size_t open = e.name.find(" (");
        return std::pair(e.name.substr(0, open), open == std::string::npos ? 1L : std::atol(e.name.c_str() + open + 2));
    };
    std::ranges::stable_sort(entries, [&](const KeptSetEntry& a, const KeptSetEntry& b) { return order(b) < order(a); });
    return entries;
}

}  // namespace tht
