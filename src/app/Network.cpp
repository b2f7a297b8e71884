// The network model of the main window: group pages and device panels built from the
// configuration tables, and their teardown.
#include "app/Network.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/AppLog.h"
#include "app/GroupPages.h"
#include "app/PanelDock.h"
#include "app/PanelLayout.h"
#include "db/DataModule.h"
#include "device/Operator.h"
#include "devices/DeviceType.h"
#include "devices/FP320.h"
#include "widgets/DialogParts.h"
#include "dialogs/Strings.h"

namespace tarvo {

namespace {

// Gap between panels on a page, in pixels.
constexpr int kPanelGap = 10;
// Name of the per-page dynamic property that counts the panels placed on that page. AddGroupPage
// sets it to 0, and AddDevicePanel reads it as the next slot index and then raises it by one.
const char* const kPlacementCount = "placementCount";

// "<prefix><error text>", with nothing between.
void Report(StrEntry prefix, const std::exception& e) { Op().Message(StrMsg(prefix) + e.what()); }

}  // namespace

// Keeps only the ASCII letters and digits of the device's name, in their order, and drops
// everything else, such as spaces, punctuation and accented letters. For example, "Peć 2-A" gives
// "Pe2A". A name with nothing left gives an empty result, which ClaimName lets through without
// recording it.
QString PanelName(const QString& naziv)
{
    QString name;
    for (const QChar c : naziv)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
    return name;
}

// Fills rows from left to right: perRow is the screen width divided by the panel width (at least
// 1), the column is n % perRow, the row is n / perRow, and each step adds the panel size plus
// kPanelGap. For example, a 300x200 panel on a 1000-wide screen gives perRow 3, so n = 4 lands at
// column 1, row 1, which is (310, 210).
QPoint PanelPlace(int n, const QSize& panel, int screenWidth)
{
    // A panel wider than the screen still gets a row of its own.
    const int perRow = std::max(1, screenWidth / std::max(1, panel.width()));
    return {(panel.width() + kPanelGap) * (n % perRow), (n / perRow) * (panel.height() + kPanelGap)};
}

TNetworkBuilder::TNetworkBuilder(TDModule& dm, QWidget& owner, TGroupPages& pages)
    : dm_(dm), owner_(owner), pages_(pages)
{
}

// Only the panels are deleted here; the group pages are removed only by Destroy.
TNetworkBuilder::~TNetworkBuilder() { DestroyPanels(); }

void TNetworkBuilder::Build()
{
    // The names already in use must be known before any page or panel is added, so that ClaimName
    // can reject a clash with the window's own elements.
    CollectUsedNames();
    BuildGroupsAndDevices();
}

void TNetworkBuilder::CollectUsedNames()
{
    usedNames_.clear();
    // findChildren searches recursively, so this sees every descendant of owner_. It skips any
    // object that has a TLumoDevice ancestor below owner_, and records the rest in lower case, so
    // all later comparisons ignore letter case.
    for (const QObject* o : owner_.findChildren<QObject*>()) {
        // The panels' own controls are theirs, not the main window's.
        const QObject* up = o->parent();
        bool insidePanel = false;
        for (; up && up != &owner_; up = up->parent())
            if (qobject_cast<const TLumoDevice*>(up)) {
                insidePanel = true;
                break;
            }
        if (!insidePanel && !o->objectName().isEmpty())
            usedNames_.insert(o->objectName().toLower());
    }
}

// An empty name is accepted and not recorded, so any number of panels whose names reduce to
// nothing can coexist. A name that starts with a non-letter throws, for example "2A" from a device
// named "2-A". A name already used in any letter case also throws. The caller reports the
// exception and skips the row.
void TNetworkBuilder::ClaimName(const QString& name)
{
    if (name.isEmpty())
        return;
    if (!name.front().isLetter())
        throw std::runtime_error("\"" + name.toStdString() + "\" nije ispravno ime komponente");
    if (usedNames_.count(name.toLower()))
        throw std::runtime_error("Komponenta sa imenom " + name.toStdString() + " vec postoji");
    usedNames_.insert(name.toLower());
}

// Groups are built first because AddDevicePanel looks up its page in groupTabs_. Each row's own
// failure is caught inside its loop, so later rows still load. The outer catch covers opening or
// stepping through either table; it ends the whole build and reports under the group error text
// even when the device table failed.
void TNetworkBuilder::BuildGroupsAndDevices()
{
    try {
        TTable& grupe = dm_.ADOTableGrupe;
        grupe.OpenFresh();
        for (grupe.First(); !grupe.Eof(); grupe.Next()) {
            try {
                AddGroupPage();
            } catch (const std::exception& e) {
                Report(StrGreskaGrupe, e);
            }
        }
        TTable& mreza = dm_.ADOTableMreza;
        mreza.OpenFresh();
        for (mreza.First(); !mreza.Eof(); mreza.Next()) {
            try {
                AddDevicePanel();
            } catch (const std::exception& e) {
                Report(StrGreskaUredjaja, e);
            }
        }
    } catch (const std::exception& e) {
        Report(StrGreskaGrupe, e);
    }
}

void TNetworkBuilder::AddGroupPage()
{
    const TTable& grupe = dm_.ADOTableGrupe;
    const QString naziv = grupe.AsString(QStringLiteral("Naziv"));
    const int id = grupe.AsInt(QStringLiteral("ID_Grupe"));
    // The page name is "Grupa" plus the id, so id 7 gives "Grupa7". A second row with the same id
    // fails in ClaimName before AddPage runs, so groupTabs_ keeps the first page.
    const QString name = QStringLiteral("Grupa%1").arg(id);
    ClaimName(name);
    QWidget* page = pages_.AddPage(name, naziv);
    page->setProperty(kPlacementCount, 0);
    groupTabs_[id] = page;
}

void TNetworkBuilder::AddDevicePanel()
{
    const TTable& mreza = dm_.ADOTableMreza;
    const int id = mreza.AsInt(QStringLiteral("ID_Uredjaja"));
    const QString naziv = mreza.AsString(QStringLiteral("Naziv"));
    const int tip = mreza.AsInt(QStringLiteral("ID_Tip"));
    const int group = mreza.AsInt(QStringLiteral("AdresaGrupe"));
    const int unit = mreza.AsInt(QStringLiteral("Adresa"));
    const int idGrupe = mreza.AsInt(QStringLiteral("ID_Grupe"));

    // Until the row is complete the panel belongs to this function alone: a failing row
    // leaves no panel behind, and the timers never see one half built.
    std::unique_ptr<TDeviceType> panel(
        CreateDevicePanel(tip, &owner_, static_cast<uint8_t>(group), static_cast<uint8_t>(unit)));
    // A null result means CreateDevicePanel did not accept the type. The row is rejected before
    // any name is claimed.
    if (!panel)
        throw std::runtime_error("Nepoznat tip uredjaja " + std::to_string(tip) + " (" + naziv.toStdString() + ")");
    panel->setProperty("helpContext", 1100 + tip);

    const QString name = PanelName(naziv);
    ClaimName(name);
    panel->setObjectName(name);

    const auto tab = groupTabs_.find(idGrupe);
    if (tab == groupTabs_.end()) {
        // The name is released again, because the panel is deleted when the unique_ptr leaves
        // scope and must not block a later row that has the same name.
        usedNames_.erase(name.toLower());
        throw std::runtime_error("Grupa " + std::to_string(idGrupe) + " uredjaja " + naziv.toStdString() +
                                 " nije ucitana");
    }
    QWidget* page = tab->second;
    panel->setParent(page);
    panel->DbDeviceId = id;
    // Two devices of one type are told apart by their names.
    panel->setToolTip(naziv);

    // The counter rises only after a panel is placed, so rejected rows leave no gaps in the grid.
    const int n = page->property(kPlacementCount).toInt();
    // The width comes from the owner's screen, then the primary screen, and 1920 is used when
    // neither is available.
    const QScreen* screen = owner_.screen() ? owner_.screen() : QGuiApplication::primaryScreen();
    panel->move(PanelPlace(n, panel->size(), screen ? screen->geometry().width() : 1920));
    page->setProperty(kPlacementCount, n + 1);
    TGroupPages::FitPage(page);

    // TPanelDock makes itself a child of the panel, so it is deleted together with the panel.
    new TPanelDock(panel.get(), page, naziv + QStringLiteral(" (adr:%1%2)").arg(panel->AddrGroup).arg(panel->AddrUnit),
                   panel->PopupMenu);
    panel->show();

    // Ownership is released only after every step that can throw. devices_ therefore keeps table
    // order and holds only complete panels.
    TDeviceType* built = panel.release();
    devices_.push_back(built);
    panelPages_[built] = page;
    // A later programmer row replaces an earlier one; its panel drives the work orders.
    if (built->Info().Kind == DeviceKind::FP320)
        if (auto* fp = dynamic_cast<TFP320*>(built))
            programmer_ = fp;
}

void TNetworkBuilder::Destroy()
{
    // Panels are deleted first, while the pages they sit on still exist.
    DestroyPanels();
    for (const auto& [id, page] : groupTabs_)
        pages_.RemovePage(page);
    groupTabs_.clear();
}

void TNetworkBuilder::DestroyPanels()
{
    programmer_ = nullptr;
    // The members are emptied before any panel is deleted, so Devices(), PageOf() and Programmer()
    // report an empty network while panel destructors run. The clear() is needed because a
    // moved-from vector is only valid, not guaranteed empty.
    const std::vector<TDeviceType*> panels = std::move(devices_);
    devices_.clear();
    panelPages_.clear();
    for (TDeviceType* panel : panels)
        delete panel;
}

std::vector<DeviceValues> TNetworkBuilder::Values() const
{
    std::vector<DeviceValues> views;
    // Produces one view per device, in devices_ order, which is table order.
    views.reserve(devices_.size());
    for (const TDeviceType* device : devices_)
        views.push_back(device->View());
    return views;
}

QWidget* TNetworkBuilder::PageOf(const TDeviceType* device) const
{
    const auto page = panelPages_.find(device);
    return page == panelPages_.end() ? nullptr : page->second;
}

}  // namespace tarvo
