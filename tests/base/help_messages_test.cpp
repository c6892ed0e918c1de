// Every kind of lost or changed data, warning and note of the catalogue is in
// the help page of messages, with the sentence the report gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "base/messages.h"

namespace tht {
namespace {

std::string helpPage() {
    std::ifstream in(std::filesystem::path(THT_SOURCE_DIR) / "help" / "mensajes.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpOfMessages, ListsEveryKindWithWhatWasDoneAndWhatToDo) {
    const std::string page = helpPage();
    ASSERT_FALSE(page.empty());
    std::vector<const msg::Problem*> kinds(std::begin(msg::drop::kAll), std::end(msg::drop::kAll));
    kinds.insert(kinds.end(), std::begin(msg::warn::kAll), std::end(msg::warn::kAll));
    for (const msg::Problem* kind : kinds) {
        EXPECT_NE(page.find("<b>" + std::string(kind->text) + "</b>"), std::string::npos) << kind->text;
        EXPECT_NE(page.find("<dd>" + std::string(kind->advice)), std::string::npos) << kind->advice;
    }
    for (const std::string_view note : msg::note::kAll)
        EXPECT_NE(page.find("<b>" + std::string(note) + "</b>"), std::string::npos) << note;
}

TEST(HelpOfMessages, ListsTheFolderWeMayNotWrite) {
    EXPECT_NE(helpPage().find("<b>" + std::string(msg::kFolderUnwritable) + " …</b>"), std::string::npos);
}

}  // namespace
}  // namespace tht
