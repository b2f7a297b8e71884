// The network builder: the group pages and device panels built from the configuration tables
// ("Grupe", "Mreza"), and their teardown. It owns the panels; the rest of the program reads
// them through Devices(), each device's values through Values(), and the programmer.
#pragma once

#include <QString>
#include <map>
#include <set>
#include <vector>

#include "device/DeviceValues.h"

class QWidget;

namespace tarvo {

class TDModule;
class TDeviceType;
class TFP320;
class TGroupPages;

class TNetworkBuilder {
public:
    // owner: the window the panels' names must not collide with (its named elements), and
    // whose screen places them; pages: where the group pages go.
    TNetworkBuilder(TDModule& dm, QWidget& owner, TGroupPages& pages);
    ~TNetworkBuilder();
    TNetworkBuilder(const TNetworkBuilder&) = delete;
    TNetworkBuilder& operator=(const TNetworkBuilder&) = delete;

    // A page per group row and a panel per device row; a failing row is reported to the
    // operator and skipped. Safe to run again after Destroy (the tables are read again).
    void Build();
    // Destroys every panel, then every group page.
    void Destroy();
    // Destroys every panel (the last one stops the communication thread).
    void DestroyPanels();

    const std::vector<TDeviceType*>& Devices() const { return devices_; }
    // Read-only views of every device's state and values, in network order.
    std::vector<DeviceValues> Values() const;
    // Group id -> its page.
    const std::map<int, QWidget*>& GroupTabs() const { return groupTabs_; }
    // The group page a panel is on (null when it is not one of the network's panels).
    QWidget* PageOf(const TDeviceType* device) const;
    // The programmer, whose panel drives the work orders (null: none in the network).
    TFP320* Programmer() const { return programmer_; }

private:
    void BuildGroupsAndDevices();
    void AddGroupPage();
    void AddDevicePanel();
    // Names of the window's named elements, lower case (they must stay unique).
    void CollectUsedNames();
    void ClaimName(const QString& name);

    TDModule& dm_;
    QWidget& owner_;
    TGroupPages& pages_;
    std::vector<TDeviceType*> devices_;
    std::map<int, QWidget*> groupTabs_;
    std::map<const TDeviceType*, QWidget*> panelPages_;
    TFP320* programmer_ = nullptr;
    std::set<QString> usedNames_;
};

}  // namespace tarvo
