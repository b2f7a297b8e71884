// Photographs the program in a language of its Language folder, on a fresh demo database:
// the main window ("Konfiguracija" tab), its language menu opened, and the help window at a
// device page.
//   tarvo-langshot [--language NAME] [--topic N] OUTPUT_DIR
// Takes the folders Language and Help from beside the program. Run under xvfb-run.
// Writes OUTPUT_DIR/main-<lang>.png, language-menu-<lang>.png and help-window-<lang>.png,
// <lang> being the language's name in lower case.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <cstdio>

#include "CommandLine.h"
#include "app/ConfigTab.h"
#include "app/Main.h"
#include "db/DataModule.h"
#include "db/DbInit.h"
#include "dialogs/HelpWindow.h"
#include "widgets/Help.h"

using namespace tarvo;

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

bool Save(QWidget& widget, const QString& path)
{
    Settle();
    if (!widget.grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("usage: tarvo-langshot [--language NAME] [--topic N] OUTPUT_DIR\n");
    const QString helpText =
        usage +
        QStringLiteral(
            "Photographs the program in a language of its Language folder (default English): the\nmain window, its "
            "language menu and the help window at topic N (default 1107), into\nOUTPUT_DIR. Run under xvfb-run.\n");
    tool::CommandLine line(QStringLiteral("tarvo-langshot"));
    line.Value(QStringLiteral("language"));
    line.Value(QStringLiteral("topic"));
    if (const auto done = line.Handle(app.arguments().mid(1), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one OUTPUT_DIR"), usage);
    const QString language =
        line.IsSet(QStringLiteral("language")) ? line.Get(QStringLiteral("language")) : QStringLiteral("English");
    const int topic = line.IsSet(QStringLiteral("topic")) ? line.Get(QStringLiteral("topic")).toInt() : 1107;
    const QString output = line.Words()[0];
    const QDir out(QFileInfo(output).absoluteFilePath());
    const QDir bin(QCoreApplication::applicationDirPath());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dudured.ido"));
    dbinit::CreateDatabase(path, true, false);
    QDir::setCurrent(dir.path());
    for (const char* folder : {"Language", "Help"})
        QFile::link(bin.filePath(QLatin1String(folder)), dir.filePath(QLatin1String(folder)));

    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Language"), language);
    TDModule dm;
    dm.Connect(path);
    Settings settings = Settings::AtFile(ini);
    settings.online = false;  // no bus: the configuration is shown
    SetHelpHandler(&THelpWindow::Open);
    TForm1 form(dm, settings);
    form.resize(1000, 700);
    form.ConfigTab->Open();
    form.ApplyTexts();
    form.show();
    const QString tag = language.toLower();
    bool ok = Save(form, out.filePath(QStringLiteral("main-%1.png").arg(tag)));

    form.MLang->popup(form.mapToGlobal(QPoint(200, 30)));
    ok = Save(*form.MLang, out.filePath(QStringLiteral("language-menu-%1.png").arg(tag))) && ok;
    form.MLang->hide();

    OpenHelpTopic(topic);
    THelpWindow& help = THelpWindow::Instance();
    help.resize(820, 640);
    ok = Save(help, out.filePath(QStringLiteral("help-window-%1.png").arg(tag))) && ok;
    THelpWindow::Release();
    return ok ? 0 : 1;
}
