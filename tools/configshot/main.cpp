// Photographs the main window's "Konfiguracija" tab, unlocked, on a fresh demo database: the
// group, device and value grids with their titles and lookup texts.
//   tarvo-configshot [--device NAME] OUTPUT.png
// Run under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

#include "CommandLine.h"
#include "app/ConfigTab.h"
#include "app/Main.h"
#include "db/DataModule.h"
#include "db/DbInit.h"
#include "dialogs/Strings.h"

using namespace tarvo;

// Photographs the unlocked configuration tab on a fresh demo database with one device row
// selected, and prints the path of the image.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("usage: tarvo-configshot [--device NAME] OUTPUT.png\n");
    const QString helpText =
        usage + QStringLiteral(
                    "Photographs the unlocked \"Konfiguracija\" tab on a fresh demo database, with the device\nNAME "
                    "selected (default \"Klima komora\"). Run under xvfb-run.\n");
    tool::CommandLine line(QStringLiteral("tarvo-configshot"));
    line.Value(QStringLiteral("device"));
    // Handle returns a status when help, version or a usage error has ended the run; otherwise the
    // tool goes on.
    if (const auto done = line.Handle(app.arguments().mid(1), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one OUTPUT.png"), usage);
    const QString device =
        line.IsSet(QStringLiteral("device")) ? line.Get(QStringLiteral("device")) : QStringLiteral("Klima komora");
    // Made absolute before the current directory changes to the temporary one, so a relative
    // OUTPUT.png lands where the tool was started.
    const QString output = QFileInfo(line.Words()[0]).absoluteFilePath();

    // The temporary directory and its database are removed when dir goes out of scope at the end
    // of main, after the photo is taken.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dudured.ido"));
    // True asks for the demo network; false means an existing file is not replaced.
    dbinit::CreateDatabase(path, true, false);
    QDir::setCurrent(dir.path());

    TDModule dm;
    dm.Connect(path);
    Settings settings = Settings::AtFile(dir.filePath(QStringLiteral("settings.ini")));
    settings.online = false;  // no bus: only the configuration is shown
    TForm1 form(dm, settings);
    form.resize(1000, 760);
    // The tab is opened first, then made editable, so the photo shows it unlocked.
    form.ConfigTab->Open();
    form.ConfigTab->SetEditable(true);
    TDeviceFrame* devices = form.ConfigTab->Devices;
    // Every row is checked with no break, so the last row with a matching name wins; with no match
    // the selection is left as it was.
    for (int row = 0; row < devices->Model()->rowCount(); ++row) {
        if (devices->Model()->Value(row, QStringLiteral("Naziv")).toString() == device)
            devices->SetCurrentRow(row);
    }
    form.show();
    // Ten rounds of event processing let layout and painting settle before grab() renders the
    // window.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    if (!form.grab().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
