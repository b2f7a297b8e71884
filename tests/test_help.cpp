// Help: every topic the program opens has a page in every shipped language, the pages' links
// lead somewhere, and the help window shows the page of a topic with back, forward and
// contents in the active language's folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>
#include <set>

#include "devices/DeviceType.h"
#include "dialogs/HelpWindow.h"
#include "support/PanelKit.h"
#include "tables/TypeTable.h"
#include "widgets/Help.h"

using namespace tarvo;

namespace {

// The two help folders that the page, link and window tests use. They are paths relative to the
// source tree, which SetUp makes the working directory.
const QStringList kFolders = {"Help/help_rs", "Help/help_en"};

// Every topic the program opens: contents, options, the three report windows, each device
// type's help item and the special commands that carry their own topic.
std::set<int> ProgramTopics()
{
    // Topic 0 is the contents page, which HelpPagePath turns into index.html. Every other topic
    // maps to a file named after its number, so topic 1010 becomes 1010.html.
    std::set<int> topics = {0, 1010, 1020, 1021, 1022, 11141, 11142, 11143};
    // A device type's topic is 1100 plus its TypeId, so the HW600 panel (TypeId 10) opens topic
    // 1110. Because this is a set, two types with the same TypeId would add only one topic.
    for (const DeviceTypeInfo* t : AllTypes())
        topics.insert(1100 + t->TypeId);
    return topics;
}

// Runs each test from the source directory so that the relative help folders resolve. It also
// undoes the process-wide help settings the tests change.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can restore the working directory for later tests in the same
        // process.
        saved = QDir::currentPath();
        QDir::setCurrent(TARVO_SOURCE_DIR);
    }
    void TearDown() override
    {
        // The handler is process-wide, so if it stayed set, a later test's help requests would
        // reach this test's lambda or window.
        SetHelpHandler(nullptr);
        // Puts back the default folder so that a language chosen here does not leak into other
        // tests.
        SetHelpFolder(kBuiltInHelpFolder);
        // Releases the shared help window so that its history and page do not carry over into the
        // next test.
        THelpWindow::Release();
        QDir::setCurrent(saved);
    }
    QString saved;
};

// For each folder and topic this checks three things: the file name the topic resolves to, that
// the path stays inside the chosen folder, and that the file exists.
TEST_F(HelpTest, EveryTopicOfTheProgramHasAPageInEveryLanguage)
{
    for (const QString& folder : kFolders) {
        SetHelpFolder(folder);
        for (int topic : ProgramTopics()) {
            const QString expected = topic == 0 ? "index.html" : QString("%1.html").arg(topic);
            const QString path = HelpPagePath(topic);
            EXPECT_EQ(QFileInfo(path).fileName(), expected) << folder.toStdString() << " " << topic;
            // A missing page could still pass the existence check if HelpPagePath fell back to the
            // built-in folder's copy. Checking the folder catches that case.
            EXPECT_TRUE(QFileInfo(path).absolutePath().endsWith(folder)) << path.toStdString();
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
    }
}

TEST_F(HelpTest, TheHelpItemOfEveryPanelOpensItsTypesPage)
{
    // A static lets the captureless lambda reach the vector. Clearing it first drops anything a
    // previous run left in it.
    static std::vector<int> opened;
    opened.clear();
    SetHelpHandler([](int context) { opened.push_back(context); });
    for (const DeviceTypeInfo* t : AllTypes()) {
        // Each type's panel is built on a freshly reset bus and operator, so one panel's
        // construction leaves nothing behind for the next.
        test::ResetBusAndOperator();
        std::unique_ptr<TDeviceType> panel(CreateDevicePanel(t->ID_Tip, nullptr, 1, 2));
        ASSERT_TRUE(panel) << t->Model;
        // Pomoc1 is the panel's help item. Triggering it must reach the handler above with the
        // type's topic.
        panel->Pomoc1->trigger();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), 1100 + t->TypeId) << t->Model;
        // This links the panels to the page test. A topic a panel opens but ProgramTopics leaves
        // out would never be checked for a page.
        EXPECT_TRUE(ProgramTopics().count(opened.back())) << t->Model;
    }
    test::ResetBusAndOperator();
}

TEST_F(HelpTest, EveryLinkOfEveryPageLeadsToAPage)
{
    // Captures link targets that contain no quote, '#' or ':'. Targets like page.html#part and
    // scheme links such as http: do not match, because the run must end at the closing quote.
    const QRegularExpression href(R"re(href="([^"#:]+)")re");
    for (const QString& folder : kFolders) {
        const QDir dir(folder);
        const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
        // Requiring at least one page per program topic catches an empty or wrongly placed folder.
        EXPECT_GE(pages.size(), int(ProgramTopics().size()));
        for (const QString& page : pages) {
            QFile f(dir.filePath(page));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            EXPECT_TRUE(text.contains("<title>")) << page.toStdString();
            for (auto it = href.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                // The target is resolved relative to the page's folder, so a link into a subfolder
                // passes as long as that file exists.
                EXPECT_TRUE(dir.exists(target))
                    << folder.toStdString() << "/" << page.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

TEST_F(HelpTest, AMissingPageOrFolderFallsBackToContentsAndToTheBuiltInPages)
{
    SetHelpFolder("Help/help_en");
    // Topic 4242 has no page, so the contents page of the same folder is returned.
    EXPECT_TRUE(HelpPagePath(4242).endsWith("Help/help_en/index.html"));
    SetHelpFolder("Help/help_xx");  // a language file whose help was never shipped
    // The folder help_xx does not exist, so both a known topic and the contents come from help_rs.
    EXPECT_TRUE(HelpPagePath(1107).endsWith("Help/help_rs/1107.html"));
    EXPECT_TRUE(HelpPagePath(0).endsWith("Help/help_rs/index.html"));
}

TEST_F(HelpTest, TheHelpWindowGoesBackForwardAndToTheContents)
{
    // Sends help requests to the real help window instead of a recording lambda.
    SetHelpHandler(&THelpWindow::Open);
    SetHelpFolder("Help/help_en");
    OpenHelpTopic(1107);
    // The window OpenHelpTopic opened. The language switch below checks that this same object is
    // reused.
    THelpWindow& w = THelpWindow::Instance();
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(w.Browser->source().toLocalFile().endsWith("help_en/1107.html"));
    EXPECT_TRUE(w.windowTitle().startsWith("FP320"));
    EXPECT_TRUE(w.Browser->toPlainText().contains("Parameters"));
    // Back starts disabled because the first page has no history behind it.
    EXPECT_FALSE(w.BackBtn->isEnabled());

    OpenHelpTopic(1010);
    // A second topic opened in the same window becomes the next history entry, so Back is enabled.
    EXPECT_TRUE(w.BackBtn->isEnabled());
    w.BackBtn->click();
    EXPECT_TRUE(w.Browser->source().toLocalFile().endsWith("1107.html"));
    // After going back, Forward is enabled and returns to 1010. Contents then jumps to index.html
    // of the active folder, not to the first page in the history.
    EXPECT_TRUE(w.ForwardBtn->isEnabled());
    w.ForwardBtn->click();
    EXPECT_TRUE(w.Browser->source().toLocalFile().endsWith("1010.html"));
    w.ContentsBtn->click();
    EXPECT_TRUE(w.Browser->source().toLocalFile().endsWith("help_en/index.html"));

    // Another language: the next topic comes from its folder, in the same window.
    SetHelpFolder("Help/help_rs");
    // With the folder switched, topic 1114 resolves in help_rs even though the window is still
    // showing help_en's contents.
    OpenHelpTopic(1114);
    EXPECT_EQ(&THelpWindow::Instance(), &w);
    EXPECT_TRUE(w.Browser->source().toLocalFile().endsWith("help_rs/1114.html"));
}

}  // namespace
