// Any bytes read as a TUXA file both ways, in each way a file may be read,
// every line tested and sliced.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "charset/codepage.h"
#include "platform/byte_io.h"
#include "platform/code_pages.h"
#include "text/line_reader.h"
#include "text/record.h"
#include "text/tuxa_files.h"
#include "text/whole_file.h"

namespace {

// Results are discarded, so only a crash or a sanitizer report counts. Each line is tested against
// the tag of every TUXA file, then cut at six columns with four widths, 24 slices in all. Most of
// those columns and widths reach past the end of a short line.
void visit(std::string_view line) {
    for (const tht::TuxaFile* file : tht::tuxa::all) (void)tht::isDataLine(line, file->tag);
    for (std::size_t column : {1, 2, 9, 22, 52, 172})
        for (std::size_t width : {1, 4, 20, 150}) (void)tht::Column{column, width}(line);
}

}  // namespace

// Each input is read twelve times: under three code pages, with guessing off and then on, both
// streamed line by line through LineReader and whole through TextLines::fromBytes. Every line from
// each read goes through visit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Static locals, so each of these code pages is opened once for the whole run rather than once
    // per input.
    static const tht::CodePage utf8 = tht::openCodePage("UTF-8");
    static const tht::CodePage ibm850 = tht::openCodePage("ibm-850");
    for (const tht::CodePage* cp : {&tht::windows1252(), &utf8, &ibm850}) {
        for (const bool guess : {false, true}) {
            tht::LineReader reader(std::make_unique<tht::MemorySource>(bytes), *cp, guess);
            for (std::string_view line; reader.next(line);) visit(line);
            const tht::TextLines lines = tht::TextLines::fromBytes(bytes, *cp, guess);
            for (std::size_t i = 0; i < lines.size(); ++i) visit(lines.line(i));
        }
    }
    return 0;
}
