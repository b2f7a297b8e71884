// TForm1: the main window. Its menu, the process strip at the top (shown only while the
// network has a programmer), and three tabs: "Dijagram" (live chart), "Uredjaji" (one page per
// device group with the device panels) and "Konfiguracija" (the configuration grids).
// Construction builds the window; Initialize runs the start-up steps that may ask the
// operator (database, settings, serial port) and says whether the program goes on.
// The window keeps the event handlers; the work is done by its parts along the data path: the
// network builder (panels), the measurement writer (rows), the chart refresher (live chart)
// and the work-order tracking (programmer runs).
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/Settings.h"

class QAction;
class QMenu;
class QTabWidget;
class QTimer;

namespace tarvo {

class TChartRefresher;
class TConfigTab;
class TDModule;
class TFP320;
class TGroupPages;
class TLiveChart;
class TMeasurementWriter;
class TNetworkBuilder;
class TProcessStrip;
class TStatusLine;
class TWorkOrders;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(TDModule& dm, Settings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up steps after the window is built: backup, settings, database, serial port.
    // False when the operator chose to end the program (or start-up cannot go on).
    bool Initialize();
    // The text of every element from the string table.
    void ApplyTexts();

    // Asks for a database file when the database cannot be opened (replaceable in tests);
    // returns the chosen path or an empty text when cancelled.
    std::function<QString()> PickDatabaseFile;

    bool Online() const { return settings_.online; }
    TDModule& Data() { return dm_; }
    Settings& Config() { return settings_; }

    // Menu commands.
    void ReportItemClick();
    void OpcijePrograma1Click();
    void ChangePassItemClick();
    void Konfiguracijamreze1Click();
    void Azurirajmrezu1Click();
    void Izlaz1Click();
    void Contents1Click();
    void HomePage1Click();
    void Oprogramu1Click();
    // A click on the language menu's entry at index (0: the built-in language).
    void MLangOnClick(int index);

    // Main window controls, named as the window's elements.
    QMenu* File1;
    QAction* ReportItem;
    QAction* Izvestajsadiska1;
    QAction* Izlaz1;
    QMenu* Podesavanja1;
    QAction* OpcijePrograma1;
    QAction* Konfiguracijamreze1;
    QAction* ChangePassItem;
    QAction* Azurirajmrezu1;
    QMenu* MLang;
    QMenu* Help1;
    QAction* Contents1;
    QAction* HomePage1;
    QAction* Oprogramu1;

    QWidget* ProcessStripHost;  // the process strip (hidden until a programmer is built)
    QTabWidget* PageControl;
    QWidget* TabSheetDijagram;
    TLiveChart* LiveChart;  // the live chart on TabSheetDijagram
    QWidget* TabSheetMreza;
    QWidget* TabSheet1;
    TGroupPages* PageControlMreza;
    TConfigTab* ConfigTab;  // the grids of the "Konfiguracija" tab

    QTimer* TimerObrade;
    QTimer* TimerPrikaza;
    QTimer* TimerUpisa;
    QTimer* TimerRefresh;

    TStatusLine* StatusLine = nullptr;      // the status bar
    TProcessStrip* ProcessStrip = nullptr;  // on ProcessStripHost

    // The parts that do the window's work.
    TNetworkBuilder& Network() { return *network_; }
    TMeasurementWriter& MeasurementWriter() { return *writer_; }
    TChartRefresher& ChartRefresher() { return *chart_; }
    TWorkOrders& WorkOrders() { return *workOrders_; }
    // The network's programmer (null: none).
    TFP320* Programmer() const;

    // The network: groups become pages, devices panels, recorded values live channels (on-line
    // mode only). Safe to run again after DestroyNetwork (the sources are re-read): that pair is
    // the network update. Only the first build takes up the unfinished work order; later ones
    // leave the work-order state alone.
    void BuildNetwork();
    // Destroys every live channel, panel and group page and clears Programmer.
    void DestroyNetwork();
    // True while the network is being built or destroyed: the ticks then leave it alone.
    bool NetworkBusy() const { return networkBusy_; }

    // Now: where the live chart's window ends, when rows were written (replaceable in tests).
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The status bar and the group tabs' marks, refreshed on every display tick.
    void ShowNetworkStatus();
    // False when the operator chose to stay (asked while a program runs on the programmer).
    bool MayExit();

    // The process strip's buttons.
    void StartProgramaBtnClick();
    void StopProgramaBtnClick();
    void PostaviProgramBtnClick();
    void PostRecordBtnClick();
    void EditRecordButtonClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // Runs when the window is first shown.
    virtual void FormShow();
    // Runs when the window closes.
    virtual void FormClose();

    // The four timers' ticks (each runs through the tick guard).
    void TimerObradeTimer();
    void TimerPrikazaTimer();
    void TimerUpisaTimer();
    void TimerRefreshTimer();
    // Work orders: the detection that runs after every display tick.
    void ProcessDetection();

private:
    // Texts of the parts built by their own modules (chart, strip, configuration tab).
    void ApplyPartTexts();
    void BuildProcessStrip();
    // The parts, once the window's elements they work on exist.
    void BuildParts();
    // Destroys every live channel and panel (the last one stops the communication thread).
    void DestroyChannelsAndPanels();
    void BuildMenu();
    void BuildTabs();
    void BuildTimers();
    // Language: the start-up choice and the menu (once per run); the help folder.
    void SelectLanguage();
    void BuildLanguageMenu();
    void BuildStatusLine();
    void ApplyLanguage();
    // The "Konfiguracija" tab and its texts.
    void BuildConfigTab();
    void ApplyConfigTexts();
    // The network update: the grids' pending rows written, the network destroyed and built again.
    void UpdateNetwork();
    bool OpenDatabase();
    bool FindDatabase(const QString& error);
    bool OpenSerialPort();

    TDModule& dm_;
    Settings& settings_;
    bool shown_ = false;
    bool networkBusy_ = false;
    std::unique_ptr<TNetworkBuilder> network_;
    std::unique_ptr<TMeasurementWriter> writer_;
    std::unique_ptr<TChartRefresher> chart_;
    std::unique_ptr<TWorkOrders> workOrders_;
};

}  // namespace tarvo
