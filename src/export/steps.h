#pragma once
// The six TUXA-to-Horalina steps, in the order the run calls them. Each reads
// its TUXA files from ctx.dirTxt, rebuilds its table in ctx.htemp and may set
// the result status; each returns what it did, for the summary.
#include "run/report.h"
#include "run/run_context.h"
#include <array>
#include <filesystem>
#include <optional>

#include "store/table_batch.h"
#include "text/tuxa_files.h"

namespace tht {

// What a step works with: the run's context and the tables this export makes.
// The TUXA files are looked up once, before the first step: a file there then
// that cannot be read later (a network share that dropped, a folder renamed
// away) stops the run with nothing replaced, where looking again would take
// it for a file missing from the start and mix two schools in one set.
struct ExportContext : RunContext {
    ExportContext(const RunContext& run, TableBatch& batch);
    TableBatch& tables;
    // Where file was when the steps began; nothing: it was missing.
    const std::optional<std::filesystem::path>& foundAtStart(const TuxaFile& file) const;

private:
    std::array<std::optional<std::filesystem::path>, tuxa::all.size()> found_;
};

TableReport ExportarAsignaturas(const ExportContext& ctx);
TableReport ExportarProfesores(const ExportContext& ctx);
TableReport ExportarAulas(const ExportContext& ctx);
TableReport ExportarGrupos(const ExportContext& ctx);
TableReport ExportarAsignaturasGrupo(const ExportContext& ctx);
TableReport ExportarSesiones(const ExportContext& ctx);

}  // namespace tht
