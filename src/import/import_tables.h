#pragma once
// The tables an import reads, each taken out once into a look-up index of
// the codes the solution's entries use and the values the run takes from
// them: for the timetable's columns, and the names by which the report tells
// a class as people know it.
#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locked_file.h"
#include "run/horalina_tables.h"
#include "run/lookup_index.h"
#include "run/schema_table.h"

namespace tht {

// A table the import looks codes up in: its index, and the table's locks,
// held after it gave its records up.
struct Lookup {
    LookupIndex index;
    std::vector<LockedFile> locks;

    // Value i of the key's first record, for the report only: a table that
    // lacks the field or the key gives an empty text, never an error.
    std::string nameOf(std::span<const std::string> key, std::size_t i);
};

// The index of the table's key fields, with the value fields of each key's
// first record, made as soon as the table is open so that only one table is
// whole in memory at a time. What the table lacks or cannot give is an error
// only for an entry of the solution that needs it, as when the entry searched
// the table itself: a field the key needs, for every search; a value, for an
// entry that uses it.
template <class Schema, std::size_t K, std::size_t V>
Lookup lookupIn(SchemaTable<Schema> table, const std::array<horalina::Field<Schema>, K>& key,
                const std::array<horalina::Field<Schema>, V>& values) {
    Lookup lookup{LookupIndex(V), {}};
    try {
        for (const horalina::Field<Schema>& f : key) table.requireField(f);
    } catch (const Error&) {
        lookup.index.setUnusable(std::current_exception());
        lookup.locks = table.closeKeepingLocks();
        return lookup;
    }
    std::array<std::exception_ptr, V> missing{};  // a value field the table lacks
    for (std::size_t i = 0; i < V; ++i) {
        try {
            table.requireField(values[i]);
        } catch (const Error&) {
            missing[i] = std::current_exception();
        }
    }
    std::vector<std::string> parts(K);
    std::string value;
    for (table.first(); !table.eof(); table.next()) {
        try {
            for (std::size_t k = 0; k < K; ++k) table.readText(key[k], parts[k]);
        } catch (const Error&) {
            continue;  // a key no read as string gives matches no entry
        }
        const std::optional<std::size_t> entry = lookup.index.add(parts);
        if (!entry) continue;
        for (std::size_t i = 0; i < V; ++i) {
            if (missing[i]) {
                lookup.index.setError(*entry, i, missing[i]);
                continue;
            }
            try {
                table.readText(values[i], value);
                lookup.index.setValue(*entry, i, value);
            } catch (const Error&) {
                lookup.index.setError(*entry, i, std::current_exception());
            }
        }
    }
    lookup.locks = table.closeKeepingLocks();
    return lookup;
}

// The tables an import reads, open for exclusive use in the order Horalina's
// users know from the old program, and held until the end, when they are let
// go in that order. Of the solution only the record being read is needed at
// a time; the others are kept as indexes.
struct ImportTables {
    explicit ImportTables(const std::filesystem::path& htemp);
    void close();

    SchemaTable<horalina::Soluc> solution;
    Lookup groups;    // ABREV: DESCRIP
    Lookup teachers;  // ABREV: NOMBRE, for the report only
    Lookup rooms;     // ABREV: NOMBRE
    Lookup subjects;  // COD: CODTAREA, CODTUXA, CODIDITUXA, NOMBRE
    Lookup slots;     // DIA, HORA, MARCO: CODDIHO, HORADESDE, HORAHASTA

    // The places of the values above.
    static constexpr std::size_t kGroupName = 0, kTeacherName = 0, kRoomName = 0;
    static constexpr std::size_t kTask = 0, kTuxaSubject = 1, kTuxaIdentifier = 2, kSubjectName = 3;
    static constexpr std::size_t kSlotCode = 0, kSlotFrom = 1, kSlotTo = 2;
};

}  // namespace tht
