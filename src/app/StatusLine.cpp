/*
 * Builds the main window's status bar from four labels, created in the constructor and added left
 * to right, then refreshed together by Show from one Facts value. Each Show call rewrites every
 * label's text and colour, so the caller passes the whole current state, not just what changed.
 */
#include "app/StatusLine.h"

#include <QLabel>

namespace tarvo {

TStatusLine::TStatusLine(QWidget* parent)
    : QStatusBar(parent),
      PortLb(new QLabel(this)),
      ModeLb(new QLabel(this)),
      DevicesLb(new QLabel(this)),
      LastRowLb(new QLabel(this))
{
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(true);
    for (QLabel* label : {PortLb, ModeLb, DevicesLb, LastRowLb}) {
        label->setContentsMargins(4, 0, 4, 0);
        addWidget(label);
    }
    PortLb->setToolTip(QStringLiteral("Serijski port i brzina komunikacije"));
    ModeLb->setToolTip(QStringLiteral("Rad sa uredjajima (Online) ili samo sa bazom (Offline)"));
    DevicesLb->setToolTip(QStringLiteral("Uredjaji na vezi / svi uredjaji"));
    LastRowLb->setToolTip(QStringLiteral("Vreme poslednjeg upisa merenja u bazu"));
}

void TStatusLine::Show(const Facts& facts)
{
    // Off-line there is no link in use, so the port and speed give way to a dash.
    PortLb->setText(facts.online ? QStringLiteral("Port: %1, %2 bps").arg(facts.port).arg(facts.baud)
                                 : QStringLiteral("Port: -"));
    ModeLb->setText(facts.online ? QStringLiteral("Online") : QStringLiteral("Offline"));
    ModeLb->setStyleSheet(facts.online ? QString() : QStringLiteral("color: #c00000;"));
    DevicesLb->setText(QStringLiteral("Na vezi: %1 / %2").arg(facts.devicesOnline).arg(facts.devices));
    // Red while at least one device is off the link, e.g. "3 / 5"; at "5 / 5" the empty style
    // sheet brings back the default colour.
    DevicesLb->setStyleSheet(facts.devicesOnline < facts.devices ? QStringLiteral("color: #c00000;") : QString());
    LastRowLb->setText(QStringLiteral("Poslednji upis: %1")
                           .arg(facts.lastRow.isValid() ? facts.lastRow.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                        : QStringLiteral("-")));
}

}  // namespace tarvo
