/*
 * Front plate of a dot-matrix message display unit. Its one line shows the controller's "DX" text
 * when the unit is online and a fixed placeholder otherwise. Its "Posebne funkcije" menu has three
 * commands. Time sync writes eight clock fields, "1RT" to "8RT", to the whole network. The message
 * and alarm commands open dialogs filled from the stored "TX" and "nAL" texts, write back what the
 * operator changed, and queue a read so the next opening shows the new value. F1 on a highlighted
 * command opens its help page through a property stored on the action.
 */
#include "devices/RMV_Disp.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <cstdio>

#include "devices/AlarmiDlg.h"
#include "devices/Display.h"
#include "devices/PorukaDlg.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"

namespace tarvo {

namespace {

// Shown while the unit is not online, blank-padded to eight characters.
const char* const kNotOnline = "inic.   ";
// Written to an alarm that was set and is now unticked.
const char* const kAlarmOff = "FFFF";

// F1 on a highlighted command opens the help page of that command.
class CommandHelpFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        const auto* menu = qobject_cast<QMenu*>(watched);
        const QAction* item = menu ? menu->activeAction() : nullptr;
        // An action without the property reads as 0, so F1 on a command without help passes on to
        // the menu.
        const int context = item ? item->property("helpContext").toInt() : 0;
        if (context <= 0)
            return false;
        OpenHelpTopic(context);
        return true;
    }
};

// Example: 7 gives ">0007" and 123 gives ">0123"; wider values keep all their digits.
std::string FourDigits(int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, ">%04d", value);
    return buf;
}

}  // namespace

std::array<std::string, 8> ClockTexts(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    const int weekday = d.dayOfWeek() % 7 + 1;  // Monday 1 .. Sunday 7 becomes Sunday 1 .. Saturday 7
    // Order: seconds, minutes, hours, weekday, day, month, year counted from 2000, and a fixed
    // last field. Text i goes to parameter "(i+1)RT".
    const int fields[8] = {t.second(), t.minute(), t.hour(), weekday, d.day(), d.month(), d.year() - 2000, 80};
    std::array<std::string, 8> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = FourDigits(fields[i]);
    return texts;
}

TRMV_Disp::TRMV_Disp(QWidget* owner, uint8_t group, uint8_t unit)
    : TDeviceType(owner, group, unit, TypeOf(DeviceKind::RMV_Disp))
{
    const PlateDisplay& line = Plate().displays[0];
    Display1 = new TDisplay(Panel1, line.green, line.digits);
    Display1->SetKind(IndicatorKind::DotMatrix);
    Display1->setGeometry(line.rect);
    // The placeholder stays until ShowValues finds the unit online.
    Display1->SetText(kNotOnline);
    Display1->SetHint("Prikazani tekst");
    Display1->show();

    // The filter is parented to the menu, so it lives as long as the menu does.
    PosebneFunkcije->installEventFilter(new CommandHelpFilter(PosebneFunkcije));
    SinhronizacijaVremena =
        AddHelpedCommand(QStringLiteral("Sinhronizacija vremena"), 11141, [this] { SinhronizacijaVremenaClick(); });
    PostaviPoruku = AddHelpedCommand(QStringLiteral("Postavi poruku"), 11142, [this] { PostaviPorukuClick(); });
    PodesiAlarme = AddHelpedCommand(QStringLiteral("Podesi alarme"), 11143, [this] { PodesiAlarmeClick(); });
}

QAction* TRMV_Disp::AddHelpedCommand(const QString& caption, int helpContext, const std::function<void()>& handler)
{
    QAction* item = AddCommand(caption, handler);
    // CommandHelpFilter reads this property back when F1 is pressed on the item.
    item->setProperty("helpContext", helpContext);
    return item;
}

void TRMV_Disp::ShowValues()
{
    if (State != StateOnline) {
        Display1->SetText(kNotOnline);
        return;
    }
    TDeviceType::ShowValues();
    // Only when online does the line take the controller's text; otherwise it shows kNotOnline.
    Display1->SetText(TextOf("DX"));  // as the controller reports it
}

void TRMV_Disp::UpdateMenus()
{
    const bool online = State == StateOnline;
    Konfiguracija->setEnabled(online);
    PosebneFunkcije->setEnabled(online);
    ZakljucanaTastatura->setEnabled(false);  // the display has no keyboard lock
}

void TRMV_Disp::SinhronizacijaVremenaClick()
{
    // Every display on the bus gets the same time; the writes queue behind the reads.
    const std::array<std::string, 8> texts = ClockTexts(Now());
    // "1RT" gets the seconds, "3RT" the hours and "7RT" the year.
    for (size_t i = 0; i < texts.size(); ++i)
        WriteParam(IndexOf(std::to_string(i + 1) + "RT"), texts[i], AddressNetwork, false, true);
}

void TRMV_Disp::PostaviPorukuClick()
{
    const int tx = IndexOf("TX");
    // The dialog starts from the last "TX" text read back, which this command itself requests
    // after each write.
    TPorukaDlg dialog(QString::fromStdString(ValueTexts[static_cast<size_t>(tx)]), this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // AddressMode picks the own unit, the group or the whole network. Message cuts or blank-pads
    // the text to the message length and turns characters outside the bus alphabet into '?'.
    WriteParam(tx, dialog.Message(), dialog.AddressMode());
    ReadParam(tx);  // the message is not read cyclically: the dialog opens with it next time
}

// Alarm k counts from 0: k = 0 is parameter "1AL", k = 3 is "4AL".
int TRMV_Disp::AlarmIndex(int k) const { return IndexOf(std::to_string(k + 1) + "AL"); }

void TRMV_Disp::PodesiAlarmeClick()
{
    TAlarmiDlg dialog(this);
    for (int k = 0; k < AlarmCount; ++k) {
        const auto i = static_cast<size_t>(k);
        const std::string& text = ValueTexts[static_cast<size_t>(AlarmIndex(k))];
        // AlarmTimeOf decides whether the stored text is a set alarm; an alarm that is not set
        // opens in the dialog unticked at 00:00.
        const std::optional<QTime> time = AlarmTimeOf(text);
        // The four characters after the first are kept for comparison with the dialog's time text.
        // A text of one character or none keeps an empty string.
        AlarmTimes[i] = text.size() > 1 ? text.substr(1, 4) : std::string();
        AlarmEnabled[i] = time.has_value();
        dialog.SetAlarm(k, AlarmEnabled[i], time.value_or(QTime(0, 0)));
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    for (int k = 0; k < AlarmCount; ++k) {
        const auto i = static_cast<size_t>(k);
        // A ticked alarm is written only if it was off before or its time changed. An unticked one
        // is written only if it was on, and then gets kAlarmOff. Unchanged alarms are not written
        // at all.
        if (dialog.Ticked(k)) {
            const std::string hhnn = dialog.TimeText(k);
            if (!AlarmEnabled[i] || hhnn != AlarmTimes[i])
                WriteAlarm(k, hhnn);
        } else if (AlarmEnabled[i]) {
            WriteAlarm(k, kAlarmOff);
        }
    }
}

void TRMV_Disp::WriteAlarm(int k, const std::string& hhnn)
{
    const int index = AlarmIndex(k);
    WriteParam(index, hhnn, AddressOwn, true);
    ReadParam(index);  // alarm times are not read cyclically: the dialog opens with the new one
}

}  // namespace tarvo
