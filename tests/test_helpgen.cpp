// The parameter tables of the shipped device help pages are the ones the type tables give
// today (run tarvo-helpgen Help after changing a table).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HelpTables.h"

using namespace tarvo;
using namespace tarvo::helpgen;

namespace {

// Reads the whole file in binary so that line endings are compared byte for byte. A missing file
// yields an empty string, which then fails FillPage because it has no markers.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpGenTest, ShippedPagesCarryTheCurrentParameterTables)
{
    for (Lang lang : {Lang::Rs, Lang::En}) {
        for (const DeviceTypeInfo* type : AllTypes()) {
            const std::string path = std::string(TARVO_SOURCE_DIR) + "/Help/" + FolderOf(lang) + "/" +
                                     std::to_string(TopicOf(*type)) + ".html";
            const std::string page = Read(path);
            // The table is regenerated into a copy. If the copy equals the original, the shipped
            // page already holds today's table.
            std::string filled = page;
            ASSERT_TRUE(FillPage(filled, ParamTable(*type, lang))) << path;
            EXPECT_EQ(filled, page) << path << " is out of date: run tarvo-helpgen Help";
        }
    }
}

TEST(HelpGenTest, TableListsEveryParameterWithItsRangeAndChoices)
{
    const DeviceTypeInfo& fp = *TypeByModel("FP320");
    const std::string table = ParamTable(fp, Lang::En);
    size_t rows = 0;
    // Counts data rows by each occurrence of "<tr><td>". A row that opens with "<th>" is not
    // counted.
    for (size_t at = table.find("<tr><td>"); at != std::string::npos; at = table.find("<tr><td>", at + 1))
        ++rows;
    EXPECT_EQ(rows, size_t(fp.ParamCount));
    EXPECT_NE(table.find("<tt>II</tt>"), std::string::npos);
    EXPECT_NE(table.find("0 Alarm, 1 Run/Stop, 2 RemoteSetPoint"), std::string::npos);

    std::string page = "<p>x</p>\n<!-- parameters:begin -->old<!-- parameters:end -->\n";
    ASSERT_TRUE(FillPage(page, "<table/>"));
    // FillPage replaces everything between the markers and puts a newline after the begin marker.
    // It keeps both markers, so the page can be filled again later.
    EXPECT_EQ(page, "<p>x</p>\n<!-- parameters:begin -->\n<table/><!-- parameters:end -->\n");
    std::string bare = "<p>no markers</p>";
    EXPECT_FALSE(FillPage(bare, "<table/>"));
}

}  // namespace
