/*
 * Opens the tables an import reads, each under exclusive access, and later lets them go. Every
 * table but the solution is turned into a Lookup as soon as it is opened. That Lookup then keeps
 * only its index and its locks. The solution stays an open SchemaTable, to be read one record at a
 * time. nameOf reads a report name from an index and never lets an Error escape.
 */
#include "import/import_tables.h"

namespace tht {

using namespace horalina;

std::string Lookup::nameOf(std::span<const std::string> key, std::size_t i) {
    try {
        // A key that is absent, or any Error from find or value, ends at the empty text below.
        if (const auto entry = index.find(key)) return std::string(index.value(*entry, i));
    } catch (const Error&) {
        // A name is only for the report: a table without it leaves the words shorter.
    }
    return {};
}

// Members are initialised in their declared order. So the tables open as solution, groups,
// teachers, rooms, subjects, slots, and each index is complete before the next table opens.
ImportTables::ImportTables(const std::filesystem::path& htemp)
    : solution(SchemaTable<Soluc>::open(htemp, Access::Exclusive)),
      groups(lookupIn(SchemaTable<Grupost>::open(htemp, Access::Exclusive), std::array{Grupost::ABREV},
                      std::array{Grupost::DESCRIP})),
      teachers(lookupIn(SchemaTable<Proft>::open(htemp, Access::Exclusive), std::array{Proft::ABREV},
                        std::array{Proft::NOMBRE})),
      rooms(lookupIn(SchemaTable<Aulat>::open(htemp, Access::Exclusive), std::array{Aulat::ABREV},
                     std::array{Aulat::NOMBRE})),
      subjects(lookupIn(SchemaTable<Asignomt>::open(htemp, Access::Exclusive), std::array{Asignomt::COD},
                        std::array{Asignomt::CODTAREA, Asignomt::CODTUXA, Asignomt::CODIDITUXA, Asignomt::NOMBRE})),
      slots(lookupIn(SchemaTable<Diashorast>::open(htemp, Access::Exclusive),
                     std::array{Diashorast::DIA, Diashorast::HORA, Diashorast::MARCO},
                     std::array{Diashorast::CODDIHO, Diashorast::HORADESDE, Diashorast::HORAHASTA})) {}

// Releases the tables in the same order they were opened: the solution is closed first, then each
// lookup's locks are dropped.
void ImportTables::close() {
    solution.close();
    groups.locks.clear();
    teachers.locks.clear();
    rooms.locks.clear();
    subjects.locks.clear();
    slots.locks.clear();
}

}  // namespace tht
