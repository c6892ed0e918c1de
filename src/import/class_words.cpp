/*
 * Names SOLUC's current entry for the report, apart from the run's own reads. `field` reads one
 * field as text and turns any read Error into empty text, so naming never stops the run. `time`
 * builds the day and slot part, and `current` adds teacher, group, subject and room, each by code
 * and name, skipping blank codes. `key_` and `slot_` are buffers kept across calls.
 */
#include "import/class_words.h"

#include "base/messages.h"
#include "base/numbers.h"
#include "run/report_words.h"

namespace tht {

using namespace horalina;

std::string ClassWords::field(const Field<Soluc>& f) {
    try {
        return t_.solution.readText(f);
    } catch (const Error&) {
        return {};
    }
}

std::string ClassWords::time() {
    slot_[0] = field(Soluc::DIA);
    slot_[1] = field(Soluc::HORA);
    slot_[2] = field(Soluc::MARCO);
    // The frame is cut to one character, as the detail lines cut it before their own slot lookup,
    // so both look up the same slot key.
    slot_[2].resize(std::min<std::size_t>(slot_[2].size(), 1));
    const auto day = parseWholeNumber(std::string_view(slot_[0]));
    // A day that is not a whole number, or is 0, gives the no-day words instead of a time.
    if (!day || *day == 0) return std::string(msg::report::kNoDay);
    const std::string from = t_.slots.nameOf(slot_, ImportTables::kSlotFrom);
    const std::string to = t_.slots.nameOf(slot_, ImportTables::kSlotTo);
    // When neither slot name is found, the raw day, hour and frame are shown instead.
    if (from.empty() && to.empty())
        return msg::report::slotValue(reportText(slot_[0]), reportText(slot_[1]), reportText(slot_[2]));
    return msg::report::classTime(static_cast<int>(*day), reportText(from), reportText(to));
}

std::string ClassWords::current() {
    const struct {
        const Field<Soluc>& code;
        std::string_view label;
        Lookup& table;
        std::size_t name;
    } parts[] = {
        {Soluc::PROF, msg::report::kTeacher, t_.teachers, ImportTables::kTeacherName},
        {Soluc::CODGRUPO, msg::report::kGroup, t_.groups, ImportTables::kGroupName},
        {Soluc::ASIG, msg::report::kSubject, t_.subjects, ImportTables::kSubjectName},
        {Soluc::AULA, msg::report::kRoom, t_.rooms, ImportTables::kRoomName},
    };
    std::vector<std::string> words;
    for (const auto& part : parts) {
        key_[0] = field(part.code);
        if (key_[0].empty()) continue;  // a duty has no group, subject or room
        std::string name = part.table.nameOf(key_, part.name);
        if (&part.table == &t_.groups) name = std::string(groupNameIn(name));
        words.push_back(msg::report::named(part.label, reportText(key_[0]), reportText(name)));
    }
    return msg::report::classValue(time(), words);
}

}  // namespace tht
