// ASIGNOMT: one record per subject and per activity, subjects first.
#include <unordered_map>
#include <unordered_set>

#include "export/export_step.h"
#include "export/short_code.h"
#include "export/steps.h"
#include "platform/files.h"
#include "text/trim.h"

namespace tht {
namespace {

namespace subject {
constexpr Column base{2, 10};
// Starts at the same column as base, so base is the first 10 characters of this field.
constexpr Column code{2, 20};
constexpr Column name{22, 150};
constexpr Column identifier{172, 6};
}  // namespace subject

namespace activity {
constexpr Column code{2, 4};
constexpr Column shortName{6, 10};
// Starts at the same column as shortName, so the short name is the start of the name field.
constexpr Column name{6, 60};
constexpr Column task{66, 3};
}  // namespace activity

// The line that keeps an activity's code, and its name, for the report.
struct Kept {
    std::int64_t line = 0;
    std::string name;
};

}  // namespace

// Builds a code of at most 10 characters from base and identifier, then makes it distinct from
// those in codes. The identifier is kept whole and base is cut to fit, e.g. base MATEMATICA with
// identifier AB gives MATEMATIAB. With no identifier, base is used as it stands.
std::string shortCode(const std::string& base, const std::string& identifier, CodeList& codes) {
    std::string code = base;
    if (!identifier.empty()) {
        code = base.size() + identifier.size() <= 10 ? base + identifier
                                                     : base.substr(0, 10 - identifier.size()) + identifier;
    }
    // A taken code goes to firstFreeNumbered, cut to 9 characters when it is 10 or more long.
    if (codes.contains(code)) code = codes.firstFreeNumbered(code.size() >= 10 ? code.substr(0, 9) : code);
    // A result longer than 10 keeps its first 8 and last 2 characters, e.g. 12 characters keep 0-7
    // and 10-11.
    if (code.size() > 10) code = code.substr(0, 8) + code.substr(code.size() - 2);
    return code;
}

TableReport ExportarAsignaturas(const ExportContext& ctx) {
    using T = horalina::Asignomt;
    return exportTable<T>(ctx, tuxa::asignaturas, [&](DataLines& subjects, SchemaTable<T>& table, TableReport& report) {
        CodeList codes;
        std::string base, identifier, initials;  // reused across lines
        std::unordered_set<std::string> codesWithQuestionMarks;  // CODTUXA and CODIDITUXA, as written
        TableReport merged;  // its notes follow the dropped lines
        appendRecords(subjects, table, report, [&](const DataLine& line, SchemaTable<T>& t) {
            identifier.assign(subject::identifier(line));
            base.assign(subject::base(line));
            const std::string shortName = shortCode(base, identifier, codes);
            // An empty code, from an empty base and identifier, drops the line.
            if (shortName.empty())
                return LineResult::dropped(msg::drop::kSubjectWithoutCode,
                                           msg::report::labelled(msg::report::kName, valueText(subject::name(line))));
            // A code still present in codes after shortCode drops the line as taken.
            if (codes.contains(shortName))
                return LineResult::dropped(msg::drop::kShortCodeTaken,
                                           msg::report::subjectValue(valueText(subject::code(line)),
                                                                     valueText(identifier),
                                                                     valueText(subject::name(line))));
            codes.add(shortName);
            t.write(T::COD, shortName);
            const std::string_view name = subject::name(line);
            initials.clear();
            // CODLARGO is the name's first character followed by Iniciales of the name; an empty
            // name leaves it empty.
            if (!name.empty()) initials.append(1, name.front()).append(Iniciales(name));
            t.write(T::CODLARGO, initials);
            t.write(T::NOMBRE, name);
            t.writeBoolean(T::ESTAREA, false);
            t.write(T::CODTUXA, subject::code(line));
            t.write(T::CODIDITUXA, identifier);
            // Only pairs holding '?' are tracked. The key joins code and identifier with a NUL
            // byte, so AB with C and A with BC stay distinct.
            if (const std::string_view code = subject::code(line);
                code.find('?') != std::string_view::npos || identifier.find('?') != std::string::npos) {
                std::string key(code);
                key.append(1, '\0').append(identifier);
                // The first occurrence of a pair is never noted, and a repeat is noted only when
                // its line was altered; the record is written either way.
                if (!codesWithQuestionMarks.insert(std::move(key)).second && line.altered)
                    merged.noteRecord(msg::drop::kSubjectCodeMerged, t.recordNumber(),
                                      msg::report::subjectValue(valueText(code), valueText(identifier),
                                                                valueText(name)),
                                      SourceLine{subjects.fileName(), line.number});
            }
            return LineResult::written();
        });
        // Appended after the drops appendRecords recorded for the subjects, so these notes come
        // after the dropped lines.
        for (DropGroup& g : merged.drops) report.drops.push_back(std::move(g));

        // The activities file is optional: without it the table holds the
        // subjects only, which the report tells.
        const auto& activitiesPath = ctx.foundAtStart(tuxa::actividades);
        if (!activitiesPath) {
            report.warnings.push_back(msg::warn::noActivitiesFile(std::string(tuxa::actividades.fileName)));
            return;
        }
        DataLines activities(*activitiesPath, tuxa::actividades, ctx);
        std::string code;
        std::unordered_map<std::size_t, Kept> kept;  // by the code's place in codes
        appendRecords(activities, table, report, [&](const DataLine& line, SchemaTable<T>& t) {
            // Activity codes are '*' plus the TUXA code, held in the same CodeList as the subject
            // codes, so one lookup finds a repeat.
            code.assign(1, '*').append(activity::code(line));
            // A repeat is dropped naming the line that first kept the code, found by the place
            // codes.add gave it.
            if (const auto first = codes.find(code)) {
                const Kept& k = kept[*first];
                return LineResult::dropped(msg::drop::kActivityRepeated,
                                           msg::report::activityRepeated(valueText(activity::code(line)),
                                                                         valueText(activity::name(line)), k.line,
                                                                         k.name));
            }
            // codes.add gives the code's place; the line number and name are kept under it for
            // later repeats.
            kept[codes.add(code)] = {line.number, valueText(activity::name(line))};
            t.write(T::COD, code);
            t.write(T::CODLARGO, activity::shortName(line));
            t.write(T::NOMBRE, activity::name(line));
            t.writeBoolean(T::ESTAREA, true);
            t.write(T::CODTAREA, activity::task(line));
            return LineResult::written();
        });
        activities.noteOddities(report);
    });
}

}  // namespace tht
