/*
 * Runs the program's main window: the constructor builds the menu, the tabs, the process strip,
 * the worker parts, the configuration tab, four timers, the language menu and the status line,
 * then fills every text from the string table. Initialize then opens the database, retrying with a
 * file picker, and the configuration grids, applies the saved geometry and, in on-line mode, opens
 * the serial port. The first showing builds the network, and closing saves geometry and language.
 * Each timer tick skips its work while networkBusy_ is set, so ticks never touch a network that is
 * being built or destroyed.
 */
#include "app/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppLog.h"
#include "app/BackupDatabase.h"
#include "app/ChartRefresher.h"
#include "app/ConfigTab.h"
#include "app/GroupPages.h"
#include "app/LiveChart.h"
#include "app/MeasurementWriter.h"
#include "app/Network.h"
#include "app/OptionsCommand.h"
#include "app/ProcessStrip.h"
#include "app/TApplication.h"
#include "app/WorkOrders.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "link/Version.h"
#include "device/Operator.h"
#include "device/TickGuard.h"
#include "devices/DeviceType.h"
#include "devices/FP320.h"
#include "dialogs/Strings.h"
#include "link/Port.h"
#include "reports/GenIzvestaj.h"
#include "widgets/Help.h"

namespace tarvo {

namespace {
const char* const kHomePage = "https://www.tarvo-divoderade.example/";
}  // namespace

TForm1::TForm1(TDModule& dm, Settings& settings, QWidget* parent) : QMainWindow(parent), dm_(dm), settings_(settings)
{
    setObjectName(QStringLiteral("Form1"));
    resize(800, 600);
    setMinimumSize(236, 50);
    // The default picker starts in the current folder and filters for the database file. An empty
    // result means the operator cancelled, and FindDatabase then gives up.
    PickDatabaseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QDir::currentPath(),
                                            QStringLiteral("Dudured.ido (*.ido);;*.*"));
    };
    // The order matters. BuildMenu must run before BuildTabs, which connects Izvestajsadiska1 to
    // the chart. BuildTabs and BuildProcessStrip create the widgets that BuildParts dereferences.
    // ApplyTexts comes last because it writes into everything built above.
    BuildMenu();
    BuildTabs();
    BuildProcessStrip();
    BuildParts();
    BuildConfigTab();
    BuildTimers();
    BuildLanguageMenu();
    BuildStatusLine();
    ApplyTexts();
}

TForm1::~TForm1()
{
    // Channels and panels before the window's own children; the last panel stops the thread.
    DestroyChannelsAndPanels();
}

void TForm1::BuildParts()
{
    // The lambda calls Clock at each use, so a Clock replaced after construction, as in tests,
    // still reaches the writer and the chart.
    const auto clock = [this] { return Clock(); };
    network_ = std::make_unique<TNetworkBuilder>(dm_, *this, *PageControlMreza);
    writer_ = std::make_unique<TMeasurementWriter>(dm_, clock);
    chart_ = std::make_unique<TChartRefresher>(dm_, *LiveChart, this, clock);
    // The programmer is passed as a getter, so the work orders always see the network's current
    // programmer even after the network is rebuilt.
    workOrders_ = std::make_unique<TWorkOrders>(dm_, *ProcessStrip, [this] { return network_->Programmer(); });
}

TFP320* TForm1::Programmer() const { return network_->Programmer(); }

void TForm1::DestroyChannelsAndPanels()
{
    chart_->DestroyChannels();
    network_->DestroyPanels();
}

void TForm1::BuildMenu()
{
    // Menus and actions start with empty texts. ApplyTexts fills them in, so a language change
    // only has to run ApplyTexts again.
    File1 = menuBar()->addMenu(QString());
    ReportItem = File1->addAction(QString());
    Izvestajsadiska1 = File1->addAction(QString());
    File1->addSeparator();
    Izlaz1 = File1->addAction(QString());
    // Exit goes through Izlaz1Click, which may keep the window open when MayExit refuses.
    connect(Izlaz1, &QAction::triggered, this, &TForm1::Izlaz1Click);

    Podesavanja1 = menuBar()->addMenu(QString());
    OpcijePrograma1 = Podesavanja1->addAction(QString());
    Konfiguracijamreze1 = Podesavanja1->addAction(QString());
    ChangePassItem = Podesavanja1->addAction(QString());
    Podesavanja1->addSeparator();
    Azurirajmrezu1 = Podesavanja1->addAction(QString());
    connect(ReportItem, &QAction::triggered, this, &TForm1::ReportItemClick);
    connect(OpcijePrograma1, &QAction::triggered, this, &TForm1::OpcijePrograma1Click);
    connect(Konfiguracijamreze1, &QAction::triggered, this, &TForm1::Konfiguracijamreze1Click);
    connect(ChangePassItem, &QAction::triggered, this, &TForm1::ChangePassItemClick);
    connect(Azurirajmrezu1, &QAction::triggered, this, &TForm1::Azurirajmrezu1Click);

    // Only the empty language menu is made here; BuildLanguageMenu adds its entries.
    MLang = menuBar()->addMenu(QString());

    Help1 = menuBar()->addMenu(QString());
    Contents1 = Help1->addAction(QString());
    HomePage1 = Help1->addAction(QString());
    Help1->addSeparator();
    Oprogramu1 = Help1->addAction(QString());
    connect(Contents1, &QAction::triggered, this, &TForm1::Contents1Click);
    connect(HomePage1, &QAction::triggered, this, &TForm1::HomePage1Click);
    connect(Oprogramu1, &QAction::triggered, this, &TForm1::Oprogramu1Click);
}

void TForm1::BuildTabs()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    // The strip's host sits above the tabs and starts hidden.
    ProcessStripHost = new QWidget(central);
    ProcessStripHost->setObjectName(QStringLiteral("ProcessStrip"));
    ProcessStripHost->hide();
    layout->addWidget(ProcessStripHost);

    PageControl = new QTabWidget(central);
    // The pages have no parent yet; addTab gives them the tab widget as parent.
    TabSheetDijagram = new QWidget;
    TabSheetDijagram->setObjectName(QStringLiteral("TabSheetDijagram"));
    TabSheetMreza = new QWidget;
    TabSheetMreza->setObjectName(QStringLiteral("TabSheetMreza"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl->addTab(TabSheetDijagram, QString());
    PageControl->addTab(TabSheetMreza, QString());
    PageControl->addTab(TabSheet1, QString());
    // ApplyTexts names the tabs by index 0, 1 and 2, so the order of addTab must stay as it is.
    // The configuration page is the one shown first.
    PageControl->setCurrentWidget(TabSheet1);
    layout->addWidget(PageControl, 1);

    auto* dijagram = new QVBoxLayout(TabSheetDijagram);
    dijagram->setContentsMargins(0, 0, 0, 0);
    LiveChart = new TLiveChart(TabSheetDijagram);
    dijagram->addWidget(LiveChart);
    // The print action is connected here rather than in BuildMenu, because LiveChart only exists
    // from this point on.
    connect(Izvestajsadiska1, &QAction::triggered, LiveChart, &TLiveChart::Izvestajsadiska1Click);

    auto* mreza = new QVBoxLayout(TabSheetMreza);
    mreza->setContentsMargins(0, 0, 0, 0);
    PageControlMreza = new TGroupPages(TabSheetMreza);
    mreza->addWidget(PageControlMreza);

    setCentralWidget(central);
}

void TForm1::BuildTimers()
{
    // Each timer is a child of the window and starts at once. A modal box shown during Initialize
    // runs an event loop, so ticks can already arrive then. Every tick runs its handler inside
    // TickGuard::RunTick.
    auto make = [this](const char* name, int ms, void (TForm1::*tick)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(ms);
        connect(timer, &QTimer::timeout, this, [this, tick] { TickGuard::RunTick([this, tick] { (this->*tick)(); }); });
        timer->start();
        return timer;
    };
    // Polling runs every 2 s and the display every 1 s. Both write timers run every 60 s;
    // TimerUpisa counts minutes, so with periodUpisa 15 only every 15th tick writes permanent
    // rows.
    TimerObrade = make("TimerObrade", 2000, &TForm1::TimerObradeTimer);
    TimerPrikaza = make("TimerPrikaza", 1000, &TForm1::TimerPrikazaTimer);
    TimerUpisa = make("TimerUpisa", 60000, &TForm1::TimerUpisaTimer);
    TimerRefresh = make("TimerRefresh", 60000, &TForm1::TimerRefreshTimer);
}

void TForm1::ApplyTexts()
{
    setWindowTitle(Str(StrMasterCaption));
    File1->setTitle(Str(StrMenuFile));
    ReportItem->setText(Str(StrMenuIzvestaj));
    Izvestajsadiska1->setText(Str(StrMenuPrint));
    Izlaz1->setText(Str(StrMenuExit));
    Podesavanja1->setTitle(Str(StrMenuSetings));
    OpcijePrograma1->setText(Str(StrMenuOpcije));
    Konfiguracijamreze1->setText(Str(StrMenuKonfig));
    ChangePassItem->setText(Str(StrMenuSifra));
    Azurirajmrezu1->setText(Str(StrMenuAzuriraj));
    MLang->setTitle(Str(StrMenuJezik));
    Help1->setTitle(Str(StrMenuPomoc));
    Contents1->setText(Str(StrMenuSadrzaj));
    HomePage1->setText(Str(StrMenuWeb));
    Oprogramu1->setText(Str(StrMenuAbout));
    PageControl->setTabText(0, Str(StrTSDijag));
    PageControl->setTabText(1, Str(StrTSUredjaji));
    PageControl->setTabText(2, Str(StrTSKonfig));
    LiveChart->ApplyTexts();
    ApplyConfigTexts();
    ApplyPartTexts();
    ApplyLanguage();
}

bool TForm1::Initialize()
{
    // ReadOnline comes first because the online flag decides whether the port is opened. The
    // database must be open before the configuration grids. A SettingsError from any step is shown
    // and ends start-up with false.
    try {
        settings_.ReadOnline();
        if (!OpenDatabase())
            return false;
        ConfigTab->Open();
        settings_.ReadLink();
        settings_.ReadGeometry();
        move(settings_.leftPos, settings_.topPos);
        resize(settings_.width, settings_.height);
        // In off-line mode the serial port is never touched.
        if (settings_.online && !OpenSerialPort())
            return false;
    } catch (const SettingsError& e) {
        Op().Message(e.Text().toStdString(), std::string(), BoxIcon::Error);
        return false;
    }
    return true;
}

bool TForm1::OpenDatabase()
{
    // The loop ends with true once the database opens, or with false when the operator gives up.
    // The backup error box is shown only on the first failure. For example, if the first try
    // fails, the operator picks a folder and the retry fails too, then the second round shows only
    // the database error and the question.
    for (bool first = true;; first = false) {
        try {
            // The name is relative, so it resolves in the current folder, which FindDatabase
            // changes.
            dm_.Connect(QStringLiteral("Dudured.ido"));
            // Only a database that opened and passed the checks may replace the last backup.
            BackupDatabase();
            return true;
        } catch (const DbError& e) {
            // The backup stays as it was: an unusable file must not replace it.
            if (first)
                Op().Message(StrMsg(StrErrorBackup1), {}, BoxIcon::Error);
            if (!FindDatabase(e.Text()))
                return false;
        }
    }
}

bool TForm1::FindDatabase(const QString& error)
{
    // The database error text is shown first; then the operator is asked whether to look for the
    // file.
    Op().Message(error.toStdString(), std::string(), BoxIcon::Warning);
    if (Op().AskOkCancel(StrMsg(StrErrorBaza2), std::string(), BoxIcon::Warning) != Answer::Ok)
        return false;
    const QString path = PickDatabaseFile();
    if (path.isEmpty())
        return false;
    // Only the folder of the chosen file matters: the database is always Dudured.ido there.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    // The full path is kept in the settings and saved, alongside the folder change that the next
    // Connect uses.
    settings_.databaseFile = QFileInfo(path).absoluteFilePath();
    settings_.SavePath();
    return true;
}

bool TForm1::OpenSerialPort()
{
    PortName = settings_.commPort.toStdString();
    SpeedIndex = settings_.baudRate;
    // A non-zero result from OpenPort is a failure. Between tries the options dialog may change
    // the port or the speed, so both are read again. When that menu item is disabled, the retry
    // uses the same settings.
    while (OpenPort() != 0) {
        if (Op().AskOkCancel(StrMsg(StrComError1), std::string(), BoxIcon::Warning) != Answer::Ok)
            return false;
        if (OpcijePrograma1->isEnabled())
            OpcijePrograma1Click();
        PortName = settings_.commPort.toStdString();
        SpeedIndex = settings_.baudRate;
    }
    return true;
}

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // showEvent comes with every showing, for example after a restore, but FormShow runs only the
    // first time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    // The network is built only in on-line mode, and only once the window is visible.
    if (settings_.online)
        BuildNetwork();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    FormClose();
    QMainWindow::closeEvent(e);
}

void TForm1::FormClose()
{
    // When the program is off-line or has no group tabs, geometry and language are not saved and
    // nothing is destroyed here; the destructor still destroys the channels and panels.
    if (!settings_.online || network_->GroupTabs().empty())
        return;
    settings_.SaveGeometry(x(), y(), height(), width());
    settings_.SaveLanguage();
    DestroyChannelsAndPanels();
}

void TForm1::OpcijePrograma1Click() { RunOptionsCommand(this, settings_); }

// Work orders are the programmer's runs: reports by work order are offered only with one.
void TForm1::ReportItemClick() { ReportFlow(this, dm_, Programmer() != nullptr); }

void TForm1::Izlaz1Click()
{
    // When MayExit says no, the window stays open.
    if (MayExit())
        close();
}

void TForm1::Contents1Click() { OpenHelpTopic(0); }

void TForm1::HomePage1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))); }

void TForm1::Oprogramu1Click()
{
    // The message shows the caption, a line break, "Verzija " and kVersion, under the About text
    // as its title.
    Op().Message(Str(StrMasterCaption).toStdString() + "\n" + "Verzija " + kVersion, Str(StrMenuAbout).toStdString(),
                 BoxIcon::Information);
}

void TForm1::TimerObradeTimer()
{
    // Each tick checks networkBusy_, because building and destroying the network change the device
    // list that the tick walks.
    if (networkBusy_)
        return;
    for (TDeviceType* device : network_->Devices())
        device->PollDevice();
}

void TForm1::TimerPrikazaTimer()
{
    if (networkBusy_)
        return;
    for (TDeviceType* device : network_->Devices())
        device->ShowValues();
    ProcessDetection();
    ShowNetworkStatus();
}

void TForm1::TimerUpisaTimer()
{
    // Minutes are counted only while on-line and not busy. A skipped tick therefore moves the
    // permanent pass one minute later.
    if (!settings_.online || networkBusy_)
        return;
    if (!writer_->CountMinute(settings_.periodUpisa))
        return;
    qCDebug(lcApp) << "TimerUpisa: permanent write pass";
    writer_->WritePass(network_->Values(), true);
}

void TForm1::TimerRefreshTimer()
{
    if (networkBusy_)
        return;
    qCDebug(lcApp) << "TimerRefresh:" << (settings_.online ? "temporary write pass and chart reload" : "chart reload");
    // Temporary rows are written before the chart reloads, so the reload includes them. Off-line,
    // the chart reloads from rows already stored.
    if (settings_.online)
        writer_->WritePass(network_->Values(), false);
    chart_->ReloadChannels();
}

void TForm1::ProcessDetection()
{
    if (networkBusy_)
        return;
    workOrders_->Detect();
}

void TForm1::BuildProcessStrip()
{
    auto* layout = new QVBoxLayout(ProcessStripHost);
    layout->setContentsMargins(0, 0, 0, 0);
    ProcessStrip = new TProcessStrip(ProcessStripHost);
    ProcessStrip->Bind(&dm_.ADOStoredProcNezavrseniRN);
    layout->addWidget(ProcessStrip);
    // The strip's buttons reach the work orders through the window's handlers.
    connect(ProcessStrip->StartProgramaBtn, &QPushButton::clicked, this, [this] { StartProgramaBtnClick(); });
    connect(ProcessStrip->StopProgramaBtn, &QPushButton::clicked, this, [this] { StopProgramaBtnClick(); });
    connect(ProcessStrip->PostaviProgramBtn, &QPushButton::clicked, this, [this] { PostaviProgramBtnClick(); });
    connect(ProcessStrip->PostRecordBtn, &QPushButton::clicked, this, [this] { PostRecordBtnClick(); });
}

void TForm1::ApplyPartTexts()
{
    // The pointer starts as null, so the texts are applied only once the strip exists.
    if (ProcessStrip)
        ProcessStrip->ApplyTexts();
}

void TForm1::StartProgramaBtnClick() { workOrders_->StartProgram(); }

void TForm1::StopProgramaBtnClick() { workOrders_->StopProgram(); }

void TForm1::PostaviProgramBtnClick() { workOrders_->SelectProgram(); }

void TForm1::EditRecordButtonClick() { ProcessStrip->EditRecordButtonClick(); }

void TForm1::PostRecordBtnClick()
{
    try {
        // Any std::exception from posting the record is shown to the operator, so it does not
        // propagate out of the button's click handler.
        ProcessStrip->PostRecord();
    } catch (const std::exception& e) {
        ShowGeneralError(e.what());
    }
}

}  // namespace tarvo
