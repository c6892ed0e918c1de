// PROFT: one record per teacher code, the first line of a code deciding.
#include <vector>

#include "export/export_step.h"
#include "export/step_support.h"
#include "export/steps.h"

namespace tht {
namespace {

constexpr Column kCode{2, 4};
constexpr Column kName{6, 90};
constexpr Column kDepartment{96, 50};

// The line that keeps a code, and its teacher's name, for the report.
struct Kept {
    std::int64_t line;
    std::string name;
};

}  // namespace

TableReport ExportarProfesores(const ExportContext& ctx) {
    using T = horalina::Proft;
    CodeList codes;
    std::vector<Kept> kept;  // by the code's place in codes
    return exportLines<T>(ctx, tuxa::profesores, [&](const DataLine& line, SchemaTable<T>& table) {
        const std::string_view code = kCode(line);
        if (const auto first = codes.find(code)) {
            const Kept& k = kept[*first];
            return LineResult::dropped(
                code.empty() ? msg::drop::kEmptyTeacherRepeated : msg::drop::kTeacherRepeated,
                msg::report::teacherRepeated(valueText(code), valueText(kName(line)), k.line, k.name));
        }
        codes.add(code);
        kept.push_back({line.number, valueText(kName(line))});
        table.write(T::ABREV, code);
        table.write(T::NOMBRE, kName(line));
        table.write(T::DEPART, kDepartment(line));
        return LineResult::written();
    });
}

}  // namespace tht
