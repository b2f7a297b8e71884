// tarvo-helpgen HELPDIR: writes the parameter tables of the device help pages
// (HELPDIR/help_rs/<topic>.html and HELPDIR/help_en/<topic>.html) from the device type tables.
// Prints each page it changed; fails when a page is missing or has no table markers.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CommandLine.h"
#include "HelpTables.h"

using namespace tarvo;
using namespace tarvo::helpgen;

int main(int argc, char** argv)
{
    const QString usage = QStringLiteral("usage: tarvo-helpgen HELPDIR\n");
    const QString helpText = usage + QStringLiteral(
                                         "Writes the parameter tables of the device help pages (HELPDIR/help_rs and "
                                         "help_en) from\nthe device type tables; prints each page it changed.\n");
    tool::CommandLine line(QStringLiteral("tarvo-helpgen"));
    // Arguments come from argv directly, since no QCoreApplication is made here.
    if (const auto done = line.Handle(tool::Arguments(argc, argv), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one HELPDIR"), usage);
    const std::string helpDir = line.Words()[0].toStdString();
    int failures = 0;
    // Every type is visited once per language, with the Serbian pages first.
    for (Lang lang : {Lang::Rs, Lang::En}) {
        for (const DeviceTypeInfo* type : AllTypes()) {
            const std::string path = helpDir + "/" + FolderOf(lang) + "/" + std::to_string(TopicOf(*type)) + ".html";
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string page = text.str();
            // The page as read is kept, so that a page whose table is unchanged is neither
            // rewritten nor printed.
            const std::string before = page;
            // A page that cannot be opened fails through !in and one without markers fails through
            // FillPage; both count as a failure, and the run goes on to the next page.
            if (!in || !FillPage(page, ParamTable(*type, lang))) {
                std::fprintf(stderr, "%s: missing, or without the markers %s ... %s\n", path.c_str(), kBegin, kEnd);
                ++failures;
                continue;
            }
            if (page == before)
                continue;
            // Binary mode writes the text back byte for byte, keeping the line endings as they
            // were read.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << page;
            std::printf("%s\n", path.c_str());
        }
    }
    // Exits with 1 if any page failed, even though the other pages have been written.
    return failures ? 1 : 0;
}
