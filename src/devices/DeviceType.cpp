/*
 * Implements the panel every controller type is built on. The constructor sets the plate picture
 * and builds the parameter menus from the type's descriptor table. After that, each opening of the
 * menu refreshes the captions from the current values, and each item click opens an editor bounded
 * by the type's editing rules. Type panels place their displays and lamps on Panel1 through the
 * Place helpers, at the positions of their plate layout. They decode the status word through Digit
 * and Bit, and AlarmAlternation interleaves alarm labels with normal content one call at a time.
 */
#include "devices/DeviceType.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/Operator.h"
#include "devices/Display.h"
#include "devices/FrontPlate.h"
#include "devices/ODioda.h"

namespace tarvo {

const char* AlarmAlternation::Next(unsigned activeBits)
{
    // The active bits are recorded on every call, whether or not a label is returned.
    bits_ = activeBits;
    if (mayShowLabel_ && activeBits != 0 && !labels_.empty()) {
        mayShowLabel_ = false;
        const size_t n = labels_.size();
        // The search starts at index_, the slot after the last label shown, so several active
        // labels take turns. Example with labels {A, B, C}, bits 0b101 and index_ 1: slot 1 is
        // inactive, slot 2 matches, C is returned and index_ becomes 0. At the next label turn A
        // is returned.
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (index_ + k) % n;
            if (activeBits & (1u << i)) {
                index_ = (i + 1) % n;
                return labels_[i];
            }
        }
        // Active bits beyond the label table have no label: show the normal content.
    }
    // A returned label leaves mayShowLabel_ false, so the following call always gives normal
    // content and labels never show twice in a row.
    mayShowLabel_ = true;
    return nullptr;
}

TDeviceType::TDeviceType(QWidget* owner, uint8_t group, uint8_t unit, const DeviceTypeInfo& info)
    : TLumoDevice(owner, group, unit, info.Params, info.ParamCount), info_(info)
{
    TypeId = static_cast<uint8_t>(info.TypeId);
    SetPicture();
    BuildParamMenus();
    // The parameter menu starts disabled; ShowValues enables it once the panel is Online, unless
    // ParamMenuByPopupOnly was called.
    PrmTable->setEnabled(false);
}

const PlateLayout& TDeviceType::Plate() const
{
    if (const PlateLayout* layout = FindPlateLayout(info_.Model))
        return *layout;
    // The plain layout is built once and shared by every type without a layout of its own.
    static const PlateLayout plain = PlainPlateLayout(std::string());
    return plain;
}

void TDeviceType::SetPicture()
{
    if (const PlateLayout* layout = FindPlateLayout(info_.Model)) {
        SetPanelSize(layout->panel.width(), layout->panel.height());
        if (!layout->lamps.empty())
            CommLed->move(layout->lamps.front().pos);
    }
    QPixmap picture;
    // A negative Picture means a bitmap named after the model in lowercase, with ".bmp" added, is
    // loaded from the program's directory. If that file is missing or unreadable, or Picture is
    // not negative, the built-in front-plate picture is used.
    if (info_.Picture < 0)  // a type whose picture comes as a file beside the program
        picture.load(QCoreApplication::applicationDirPath() + "/" + QString::fromUtf8(info_.Model).toLower() + ".bmp");
    if (picture.isNull())
        picture = FrontPlatePicture(info_.Model);
    Image1->setPixmap(picture);
}

void TDeviceType::BuildParamMenus()
{
    connect(PrmTable, &QMenu::aboutToShow, this, &TDeviceType::RefreshParamCaptions);
    PrmTable->clear();  // the design-time entry gives way to the type's groups
    PrmProces = nullptr;
    std::vector<QMenu*> groups;
    for (int g = 0; g < info_.GroupCount; ++g) {
        const QString caption = QString::fromUtf8(info_.GroupCaptions[g]);
        // A "-" caption becomes a separator. Its null slot keeps groups indexed like
        // GroupCaptions, and a parameter assigned to that group gets no menu item.
        if (caption == QLatin1String("-")) {
            PrmTable->addSeparator();
            groups.push_back(nullptr);
        } else {
            groups.push_back(PrmTable->addMenu(caption));
        }
    }
    // One slot per parameter, null for those without an item, so ParamItem and
    // RefreshParamCaptions can index by parameter number.
    paramItems_.resize(static_cast<size_t>(ParamCount()), nullptr);
    for (int i = 0; i < ParamCount(); ++i) {
        const ParamDesc& desc = GetParamDesc(i);
        QMenu* menu =
            desc.Group >= 0 && desc.Group < info_.GroupCount ? groups[static_cast<size_t>(desc.Group)] : nullptr;
        if (!menu)
            continue;
        // Captions start empty; RefreshParamCaptions fills them each time the menu is about to
        // show.
        QAction* item = menu->addAction(QString());
        item->setData(i);
        item->setEnabled(desc.IsWritable());
        OnClick(item, [this, i] { OpenParamEditor(i); });
        paramItems_[static_cast<size_t>(i)] = item;
    }
}

bool TDeviceType::IsMyIdentity() const { return info_.IsIdentity(ValueTexts[0]); }

// Five characters cover ">" and the four digits; with a shorter text, Digit would return zeros
// that read as clear bits.
bool TDeviceType::Decodable() const { return State == StateOnline && StatusText().size() >= 5; }

void TDeviceType::RefreshParamCaptions()
{
    for (int i = 0; i < ParamCount(); ++i) {
        QAction* item = paramItems_[static_cast<size_t>(i)];
        if (!item)
            continue;
        const ParamDesc& desc = GetParamDesc(i);
        QString value;
        if (desc.HasChoices()) {
            // The stored value is truncated to choose a name. A value outside 0 to ChoiceCount-1
            // leaves the caption with an empty value after ": ".
            const int choice = static_cast<int>(Values[static_cast<size_t>(i)]);
            if (choice >= 0 && choice < desc.ChoiceCount())
                value = QString::fromUtf8(desc.Choices[choice]);
        } else {
            value = QString::fromStdString(ValueTexts[static_cast<size_t>(i)]);
        }
        const QString caption = QString::fromUtf8(desc.Caption) + QStringLiteral(": ") + value;
        // The text is set only when it differs, so an unchanged caption is not rewritten on every
        // opening.
        if (item->text() != caption)
            item->setText(caption);
    }
}

EditRange TDeviceType::EditRangeOf(int index) const
{
    return ParamEditRange(info_, index,
                          [this](const char* mnemonic) { return static_cast<double>(ValueOf(mnemonic)); });
}

bool Is(const ParamDesc& desc, const char* mnemonic) { return std::strcmp(desc.Mnemonic, mnemonic) == 0; }

int TDeviceType::ShownChoices(int index) const
{
    const ParamDesc& desc = GetParamDesc(index);
    // Only a start can be asked of an idle programmer ("PC" of the types that run programs).
    if (Is(desc, "PC") && std::trunc(ValueOf("PC")) == 0)
        return 2;
    return static_cast<int>(desc.MaxValue) + 1;
}

void TDeviceType::OpenParamEditor(int index)
{
    const ParamDesc& desc = GetParamDesc(index);
    // EditIndex and EditValue are set before the writable check, so even a refused edit leaves
    // them on this parameter.
    EditIndex = index;
    EditValue = Values[static_cast<size_t>(index)];
    if (!desc.IsWritable()) {
        Op().Message(std::string("Parametar \"") + desc.Caption + "\"  se ne moze menjati");
        return;
    }
    if (desc.HasChoices()) {
        OpenChoiceEditor(index, ShownChoices(index));
        return;
    }
    const EditRange range = EditRangeOf(index);
    // The lo and hi limits are whole counts scaled by 10^decimals. For example, decimals 1, lo 250
    // and hi 200 are reported as 25 above 20.
    if (range.Empty()) {
        // Limits taken from other parameters can cross: no value would be accepted.
        const double s = std::pow(10.0, range.decimals);
        Op().Message(std::string("Parametar \"") + desc.Caption + "\"  se ne moze menjati: donja granica " +
                     FormatEditValue(static_cast<double>(range.lo) / s, range.decimals).toStdString() +
                     " je iznad gornje " +
                     FormatEditValue(static_cast<double>(range.hi) / s, range.decimals).toStdString());
        return;
    }
    OpenNumberEditor(index, range.decimals, range.lo, range.hi);
}

TDisplay* TDeviceType::PlaceDisplay(QRect at, const char* text, const char* hint, TDisplay* display)
{
    if (display == nullptr)
        display = new TDisplay(Panel1);
    // A zero or negative width or height in `at` keeps the display's own size; the QPoint overload
    // relies on this by passing an empty size.
    display->setGeometry(at.x(), at.y(), at.width() > 0 ? at.width() : display->width(),
                         at.height() > 0 ? at.height() : display->height());
    display->SetText(text);
    if (hint != nullptr)
        display->SetHint(hint);
    display->show();
    return display;
}

TDisplay* TDeviceType::PlaceDisplay(QPoint at, const char* text, const char* hint)
{
    return PlaceDisplay(QRect(at, QSize()), text, hint);
}

TOutDioda* TDeviceType::PlaceLamp(QPoint at, TOutDioda* lamp)
{
    if (lamp == nullptr)
        lamp = new TOutDioda(Panel1);
    lamp->move(at);
    lamp->show();
    return lamp;
}

std::vector<TOutDioda*> TDeviceType::PlaceOutputLamps()
{
    std::vector<TOutDioda*> lamps;
    for (const QPoint& at : Plate().OutputLamps())
        lamps.push_back(PlaceLamp(at));
    return lamps;
}

// The lamp is created on Panel1 but neither moved nor shown; it can be passed to PlaceLamp as its
// lamp argument.
TOutDioda* TDeviceType::SmallBlueLamp() { return new TOutDioda(Panel1, BgrColor(0x000080), BgrColor(0x0000FF), 8); }

QAction* TDeviceType::AddCommand(const QString& caption, const std::function<void()>& handler)
{
    QAction* item = PosebneFunkcije->addAction(caption);
    // An empty handler leaves the item with no click action connected here.
    if (handler)
        OnClick(item, handler);
    return item;
}

void TDeviceType::ToggleStatusBit(QAction* item, int digit, int bit)
{
    // The item's check mark, not the current status word, decides whether the bit is cleared or
    // set.
    if (item->isChecked()) {
        item->setChecked(false);
        ClearStatusBits(digit, bit);
    } else {
        item->setChecked(true);
        SetStatusBits(digit, bit);
    }
}

void TDeviceType::ShowOutputLamps(const std::vector<TOutDioda*>& lamps, const std::vector<int>& bits)
{
    // Lamp i follows bit bits[i] of status digit 1; lamps or bits beyond the shorter list are
    // ignored.
    for (size_t i = 0; i < lamps.size() && i < bits.size(); ++i)
        lamps[i]->Switch(Bit(1, bits[i]));
}

// ZakljucanaTastatura mirrors bit 4 of status digit 4.
void TDeviceType::UpdateMenus() { ZakljucanaTastatura->setChecked(Bit(4, 4)); }

void TDeviceType::ShowValues()
{
    // This method only ever enables the menu; nothing here disables it again.
    if (State == StateOnline && !paramMenuByPopup_)
        PrmTable->setEnabled(true);
}

}  // namespace tarvo
