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
    QString language = QStringLiteral("English");
    int topic = 1107;
    QString output;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--language") && i + 1 < args.size())
            language = args[++i];
        else if (args[i] == QLatin1String("--topic") && i + 1 < args.size())
            topic = args[++i].toInt();
        else
            output = args[i];
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: tarvo-langshot [--language NAME] [--topic N] OUTPUT_DIR\n");
        return 2;
    }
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
