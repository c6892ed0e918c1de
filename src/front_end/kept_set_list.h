#pragma once
// The kept sets (store/kept_sets.h) as the window offers them for a restore:
// Horalina's tables and the TUXA folder's timetables, the newest first, each
// with its date, the TUXA folder its data came from and how many records it
// holds, so that a secretary tells last week's good set from a wrong one
// before bringing it back.
#include <filesystem>
#include <string>
#include <vector>

namespace tht {

struct KeptSetEntry {
    bool timetable = false;  // TUXA_HORARIO.TXT of the TUXA folder; otherwise Horalina's tables
    std::string name{};      // the set's folder, as the restore is told it
    std::string when{};      // its date as the user reads it
    std::string line{};      // what the list shows
    std::string details{};   // one line per table (or the timetable's classes)
};

// Where a set of Horalina's tables came from, as the list says it: "de" and
// the TUXA folder, or that it is unknown.
std::string keptSetOrigin(const std::filesystem::path& set);

// Every set kept in Horalina's folder and in the TUXA folder (once when they
// are one folder), the newest first. A set that cannot be read in part is
// still listed, and its line says what could not be counted.
std::vector<KeptSetEntry> keptSetEntries(const std::filesystem::path& htemp, const std::filesystem::path& tuxaFolder);

}  // namespace tht
