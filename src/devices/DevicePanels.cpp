// The panel class of each device type; a type without one of its own gets the generic panel.
#include "devices/CQ50.h"
#include "devices/DeviceType.h"
#include "devices/FP320.h"
#include "devices/GR220.h"
#include "devices/GR310.h"
#include "devices/HW600.h"
#include "devices/KV.h"
#include "devices/LX410i.h"
#include "devices/RMV_Disp.h"
#include "devices/SVB.h"

namespace tarvo {

namespace {

using PanelFactory = TDeviceType* (*)(QWidget* owner, uint8_t group, uint8_t unit);

// Make<Panel> gives every panel class a plain function pointer with the same constructor
// signature, so one table can hold them all.
template <class Panel>
TDeviceType* Make(QWidget* owner, uint8_t group, uint8_t unit)
{
    return new Panel(owner, group, unit);
}

struct PanelEntry {
    DeviceKind kind;
    PanelFactory make;
};

// Entries are matched by DeviceKind, not by type number; should a kind appear twice, the first
// entry wins.
const PanelEntry kPanels[] = {
    {DeviceKind::LX410i, Make<TLX410i>}, {DeviceKind::KV710, Make<TKV710>},       {DeviceKind::GR220, Make<TGR220>},
    {DeviceKind::FP320, Make<TFP320>},   {DeviceKind::CQ50, Make<TCQ50>},         {DeviceKind::GR310, Make<TGR310>},
    {DeviceKind::GR210, Make<TGR210>},   {DeviceKind::SVB, Make<TSVB>},           {DeviceKind::SVB16, Make<TSVB16>},
    {DeviceKind::HW600, Make<THW600>},   {DeviceKind::RMV_Disp, Make<TRMV_Disp>}, {DeviceKind::GR310S, Make<TGR310S>},
    {DeviceKind::KV720, Make<TKV720>},
};

}  // namespace

TDeviceType* CreateDevicePanel(int idTip, QWidget* owner, uint8_t group, uint8_t unit)
{
    // An unknown type number returns null before any widget is made.
    const DeviceTypeInfo* info = TypeByIdTip(idTip);
    if (!info)
        return nullptr;
    for (const PanelEntry& e : kPanels)
        if (e.kind == info->Kind)
            return e.make(owner, group, unit);
    // A known kind without an entry in kPanels gets the generic panel, built from the same type
    // info.
    return new TDeviceType(owner, group, unit, *info);
}

}  // namespace tarvo
