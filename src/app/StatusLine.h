// The status bar of the main window: the serial port and its speed, on-line or off-line mode,
// how many devices are Online out of how many, and when the last measurement row was written.
#pragma once

#include <QDateTime>
#include <QStatusBar>

class QLabel;

namespace tarvo {

class TStatusLine : public QStatusBar {
    Q_OBJECT
public:
    struct Facts {
        QString port;
        int baud = 0;
        bool online = false;
        int devicesOnline = 0;
        int devices = 0;
        QDateTime lastRow;  // invalid: none written in this run
    };

    explicit TStatusLine(QWidget* parent = nullptr);
    void Show(const Facts& facts);

    QLabel* PortLb;
    QLabel* ModeLb;
    QLabel* DevicesLb;
    QLabel* LastRowLb;
};

}  // namespace tarvo
