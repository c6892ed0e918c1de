#pragma once
// A class of Horalina's solution as people know it: its day and time as
// DIASHORAST gives them, its teacher, group, subject and room, each by code
// and name. What the report says of an entry of SOLUC, instead of its number.
#include <string>
#include <vector>

#include "import/import_tables.h"

namespace tht {

class ClassWords {
public:
    explicit ClassWords(ImportTables& tables) : t_(tables) {}

    // The solution's current entry: "lunes, 08:00–09:00 — profesor "GARC"
    // (García Ruiz, María), grupo "1ESOA" (1º ESO A), asignatura ..., aula ...".
    // Its fields are read apart from the run's own reads: naming an entry
    // never stops the run.
    std::string current();

private:
    std::string field(const horalina::Field<horalina::Soluc>& f);
    std::string time();

    ImportTables& t_;
    std::vector<std::string> key_ = std::vector<std::string>(1);
    std::vector<std::string> slot_ = std::vector<std::string>(3);
};

}  // namespace tht
