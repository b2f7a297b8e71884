/*
 * Builds the alarm-time dialog and converts between its rows and the controller's time text. Each
 * of the AlarmCount rows pairs a numbered check box with an HH:mm time picker, and the picker is
 * enabled only while its box is ticked. AlarmTimeOf reads hours and minutes from characters 1 to 4
 * of a value text. SetAlarm fills one row, and Ticked and TimeText read it back, the time as
 * "HHmm".
 */
#include "devices/AlarmiDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimeEdit>

#include "widgets/DialogParts.h"

namespace tarvo {

namespace {

// Two decimal digits at `at`, or -1.
int TwoDigits(const std::string& s, size_t at)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.size() < at + 2 || !digit(s[at]) || !digit(s[at + 1]))
        return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

}  // namespace

std::optional<QTime> AlarmTimeOf(const std::string& valueText)
{
    // Character 0 is skipped. For example ">0730" gives 07:30, while ">2561" fails the QTime check
    // and yields no time.
    const int hours = TwoDigits(valueText, 1);
    const int minutes = TwoDigits(valueText, 3);
    if (hours < 0 || minutes < 0 || !QTime::isValid(hours, minutes, 0))
        return std::nullopt;
    return QTime(hours, minutes);
}

TAlarmiDlg::TAlarmiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Podesavanje alarmnih vremena"));
    FixClientArea(*this, {400, 214});
    AddBevel(*this, {8, 8, 384, 161});
    for (int i = 0; i < AlarmCount; ++i) {
        // Rows 0 to 3 fill the left column at tops 24, 56, 88 and 120; from row 4 on, rows move
        // 184 pixels right. For example, row 5 lands at left 184, top 56.
        const int left = (i / 4) * 184;
        const int top = (i % 4) * 32 + 24;
        auto* box = new QCheckBox(QStringLiteral("%1.vreme alarma").arg(i + 1), this);
        box->setGeometry(left + 16, top, 96, 17);
        auto* picker = new QTimeEdit(this);
        picker->setDisplayFormat(QStringLiteral("HH:mm"));
        picker->setGeometry(left + 116, top, 73, 25);
        picker->setEnabled(false);
        // From here on, the picker's enabled state follows its box whenever the box is toggled.
        connect(box, &QCheckBox::toggled, picker, &QWidget::setEnabled);
        Alarmi[static_cast<size_t>(i)] = box;
        Vremena[static_cast<size_t>(i)] = picker;
    }
    AddOkCancel(*this, {103, 180, 75, 25}, {207, 180, 75, 25}, &OKBtn, &CancelBtn);
}

void TAlarmiDlg::SetAlarm(int k, bool enabled, QTime time)
{
    const auto i = static_cast<size_t>(k);
    Alarmi[i]->setChecked(enabled);
    Vremena[i]->setEnabled(enabled);
    // An unticked row shows 00:00 rather than a stale time, so TimeText of such a row gives
    // "0000".
    Vremena[i]->setTime(enabled ? time : QTime(0, 0));
}

bool TAlarmiDlg::Ticked(int k) const { return Alarmi[static_cast<size_t>(k)]->isChecked(); }

std::string TAlarmiDlg::TimeText(int k) const
{
    return Vremena[static_cast<size_t>(k)]->time().toString(QStringLiteral("HHmm")).toStdString();
}

}  // namespace tarvo
