/*
 * Builds the front plates of the SVB and SVB16 channel scanners: one panel per plate window, each
 * with a read-out and a toggle button, plus one menu item per channel. ShowValues decodes the "SI"
 * break word and the "SS" switched-off word into read-out texts, hidden displays and item checks.
 * Each word is used only when it has at least five characters. ToggleChannel flips one bit of the
 * current "SS" and writes the whole word. It then keeps every channel control disabled until
 * OnValueStored sees an "SS" answer that was not already queued before the write. SVB16 adds
 * calibration commands that work only after the operator allows calibration.
 */
#include "devices/SVB.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "device/Operator.h"
#include "devices/Display.h"

namespace tarvo {

namespace {

// SVB panels have no bevel; SVB16 panels have a sunken one.
const ChannelGrid kSVBGrid{false};
const ChannelGrid kSVB16Grid{true};

// SVB16's calibrations: the input to feed, the calibration point and the status bit (digit 1).
struct Calibration {
    const char* caption;
    const char* input;
    const char* point;
    int bit;
};
const Calibration kCalibrations[] = {
    {"Kalibracija 1L", "ULAZ1", "S0", 8},
    {"Kalibracija 1H", "ULAZ1", "S1", 4},
    {"Kalibracija 2L", "ULAZ4", "S0", 2},
    {"Kalibracija 2H", "ULAZ4", "S1", 1},
};

// ToggleChannel indexes characters 1 to 4, so a word needs at least five to be used.
bool IsComplete(const std::string& hexWord) { return hexWord.size() >= 5; }

}  // namespace

std::string CalibrationQuestion(const std::string& input, const std::string& point)
{
    // A plain LF per line break: a CR after it would show in a Qt message box as a blank
    // at the start of the next line.
    const std::string br = "\n";
    return "Da li ste sigurni da zelite da vrsite kalibraciju?" + br + br + " NAPOMENA: Na " + input +
           " dovedite signal koji odgovara signalu sa sonde," + br + " za temperaturu zadatu parametrom " + point + ".";
}

TChannelScanner::TChannelScanner(QWidget* owner, uint8_t group, uint8_t unit, DeviceKind kind, const ChannelGrid& grid)
    : TDeviceType(owner, group, unit, TypeOf(kind)), grid_(grid), ss_(IndexOf("SS"))
{
    // ChannelCount is the number of plate windows, so the grid follows the plate layout.
    for (int c = 0; c < ChannelCount(); ++c)
        BuildChannel(c);
}

void TChannelScanner::BuildChannel(int c)
{
    const QString n = QString::number(c + 1);
    auto* panel = new QFrame(Panel1);
    panel->setObjectName("ChPanel" + n);
    const PlateWindow& window = Plate().windows[static_cast<size_t>(c)];
    panel->setGeometry(window.rect);
    panel->setFrameStyle(grid_.sunken ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setLineWidth(window.bezel);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, BgrColor(0x000080));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    panel->show();

    auto* display = new TDisplay(panel);
    // The display rectangle is in plate coordinates; shifting it by the window's top-left corner
    // makes it relative to its panel.
    display->setGeometry(Plate().displays[static_cast<size_t>(c)].rect.translated(-window.rect.topLeft()));
    display->SetText("init");
    display->SetHint("Izmerena temperatura na kanalu:" + n.toStdString());
    display->show();

    auto* button = new QPushButton(panel);
    // Buttons are numbered from 0, while panels and hints are numbered from 1.
    button->setObjectName("ChButton" + QString::number(c));
    button->setGeometry(3, 3, 20, 16);
    button->setToolTip(QStringLiteral("Iskljuci/Ukljuci prikaz kanala"));
    QFont small = button->font();
    small.setPixelSize(9);
    button->setFont(small);
    // Stays disabled until ShowChannelStates has a complete "SS" and no change is awaited.
    button->setEnabled(false);
    connect(button, &QPushButton::clicked, this, [this, c] { ToggleChannel(c); });
    button->show();

    ChannelPanels.push_back(panel);
    ChannelDisplays.push_back(display);
    ChannelButtons.push_back(button);
}

QAction* TChannelScanner::AddMenuEntry(const char* caption, const std::function<void()>& handler)
{
    // A "-" caption gives a separator line and ignores the handler.
    if (std::string(caption) == "-")
        return PosebneFunkcije->addSeparator();
    return AddCommand(QString::fromUtf8(caption), handler);
}

void TChannelScanner::AddChannelItems()
{
    for (int c = 0; c < ChannelCount(); ++c) {
        QAction* item = PosebneFunkcije->addAction(QStringLiteral("Dozvola Ulaza: %1").arg(c + 1));
        item->setData(c);
        item->setCheckable(true);
        item->setEnabled(false);
        OnClick(item, [this, c] { ToggleChannel(c); });
        ChannelItems.push_back(item);
    }
}

void TChannelScanner::ShowValues()
{
    if (State != StateOnline)
        return;
    TDeviceType::ShowValues();
    const std::string& si = TextOf("SI");
    // Without a complete "SI", broken is 0 and every channel shows its value.
    const unsigned broken = IsComplete(si) ? StatusWord::Word16(si) : 0;
    for (int c = 0; c < ChannelCount(); ++c) {
        // Bit c marks channel c; for example, channel 3 tests the value 8.
        const bool isBroken = (broken & (1u << c)) != 0;
        // A broken channel shows the fixed break text in place of its value at row FirstValueRow +
        // c.
        ChannelDisplays[static_cast<size_t>(c)]->SetText(isBroken ? "5nbr"
                                                                  : ValueTexts[static_cast<size_t>(FirstValueRow + c)]);
    }
    const std::string& ss = ValueTexts[static_cast<size_t>(ss_)];
    // An incomplete "SS" leaves the controls as they were, including any disabled ones.
    if (IsComplete(ss))
        ShowChannelStates(StatusWord::Word16(ss));
}

void TChannelScanner::ShowChannelStates(unsigned disabled)
{
    for (size_t c = 0; c < static_cast<size_t>(ChannelCount()); ++c) {
        const bool off = (disabled & (1u << c)) != 0;
        // A set bit means the channel is off: the item is unchecked and the display hidden.
        ChannelItems[c]->setChecked(!off);
        ChannelDisplays[c]->setHidden(off);
        // The button names the action it would take: "on" for a channel that is off.
        ChannelButtons[c]->setText(off ? QStringLiteral("on") : QStringLiteral("off"));
        // While a change is awaited, the controls stay disabled even as the values refresh.
        ChannelItems[c]->setEnabled(!changeAwaited_);
        ChannelButtons[c]->setEnabled(!changeAwaited_);
    }
}

void TChannelScanner::ToggleChannel(int c)
{
    const std::string& word = ValueTexts[static_cast<size_t>(ss_)];
    // Without a complete word, or before the last change has been read back, the bits to
    // keep are not known.
    if (c < 0 || c >= ChannelCount() || changeAwaited_ || !IsComplete(word))
        return;
    // Example: channel 5 gives character 4 - 1 = 3 and bit 1 << 1 = 2. Channels 0 to 3 sit in
    // character 4, channels 12 to 15 in character 1.
    const size_t at = static_cast<size_t>(4 - c / 4);
    const int bit = 1 << (c % 4);
    // A set bit means switched off, so the question asked and the new bit both follow from it.
    const bool off = (StatusWord::DigitValue(word[at]) & bit) != 0;
    const char* question = off ? "Da li zelite da ukljucite kanal?" : "Da li zelite da iskljucite kanal?";
    if (Op().AskOkCancel(question, {}, BoxIcon::Warning) != Answer::Ok)
        return;
    // Polling goes on while the question is open: the change goes into the word as it is now.
    std::string ss = ValueTexts[static_cast<size_t>(ss_)];
    if (!IsComplete(ss))
        return;
    const int digit = StatusWord::DigitValue(ss[at]);
    // Clears the bit to switch the channel on, or sets it to switch it off; the other three bits
    // of the digit are kept.
    ss[at] = StatusWord::HexChar(off ? digit & ~bit : digit | bit);
    // An "SS" read already queued may be answered before the write goes out.
    staleReads_ = static_cast<int>(std::count_if(PendingReads.begin(), PendingReads.end(),
                                                 [this](const Bytes& e) { return !e.empty() && e.back() == ss_; }));
    WriteParam(ss_, ss, AddressOwn);
    // Set after the write is queued. Until it clears, ToggleChannel refuses further changes and
    // ShowChannelStates keeps the controls disabled.
    changeAwaited_ = true;
    for (size_t i = 0; i < ChannelButtons.size(); ++i) {
        ChannelButtons[i]->setEnabled(false);
        ChannelItems[i]->setEnabled(false);
    }
}

void TChannelScanner::OnValueStored(int index)
{
    if (index != ss_ || !changeAwaited_)
        return;
    // Each stale answer uses up one count. The first answer after them ends the wait, and the next
    // ShowValues enables the controls again.
    if (staleReads_ > 0)
        --staleReads_;
    else
        changeAwaited_ = false;
}

TSVB::TSVB(QWidget* owner, uint8_t group, uint8_t unit) : TChannelScanner(owner, group, unit, DeviceKind::SVB, kSVBGrid)
{
    // Low sets the value 8 in digit 1 and High sets 4, the same as SVB16's input 1 points.
    KalibracijaLow = AddMenuEntry("Kalibracija Low", [this] { SetStatusBits(1, 8); });
    KalibracijaHigh = AddMenuEntry("Kalibracija High", [this] { SetStatusBits(1, 4); });
    AddMenuEntry("-");
    AddChannelItems();
}

TSVB16::TSVB16(QWidget* owner, uint8_t group, uint8_t unit)
    : TChannelScanner(owner, group, unit, DeviceKind::SVB16, kSVB16Grid)
{
    AddMenuEntry("-");
    AddChannelItems();
    AddMenuEntry("-");
    DozvolaKalibracije = AddMenuEntry("Dozvola kalibracije", [this] { DozvolaKalibracijeClick(); });
    DozvolaKalibracije->setCheckable(true);
    // The four calibration items start disabled; DozvolaKalibracijeClick enables or disables them
    // all together.
    for (int k = 0; k < 4; ++k) {
        QAction* item = AddMenuEntry(kCalibrations[k].caption, [this, k] { KalibracijaClick(k); });
        item->setEnabled(false);
        Kalibracija.push_back(item);
    }
    // SVB16 has no keyboard lock command.
    ZakljucanaTastatura->setEnabled(false);
}

void TSVB16::DozvolaKalibracijeClick()
{
    // A checked permission is withdrawn without asking; an unchecked one is granted only after the
    // operator confirms.
    if (DozvolaKalibracije->isChecked())
        DozvolaKalibracije->setChecked(false);
    else if (Op().AskOkCancel("Da li ste sigurni da zelite da dozvolite kalibraciju?", {}, BoxIcon::Warning) ==
             Answer::Ok)
        DozvolaKalibracije->setChecked(true);
    for (QAction* item : Kalibracija)
        item->setEnabled(DozvolaKalibracije->isChecked());
}

void TSVB16::KalibracijaClick(int k)
{
    // Does nothing for an out-of-range k or while calibration is not allowed.
    if (k < 0 || k >= 4 || !DozvolaKalibracije->isChecked())
        return;
    const Calibration& cal = kCalibrations[k];
    // The question names the input to feed and the calibration point; only OK sets the status bit.
    if (Op().AskOkCancel(CalibrationQuestion(cal.input, cal.point), {}, BoxIcon::Warning) == Answer::Ok)
        SetStatusBits(1, cal.bit);
}

}  // namespace tarvo
