/*
 * TLumoDevice builds its panel in three steps: a frame with the plate picture, status label,
 * address label and communication LED; a hidden edit panel; and the popup menu. The DeviceCore
 * callbacks drive the status label, the LED and the Scan item. Showing the edit panel grows the
 * frame by EditPanelHeight and hiding it shrinks it back. The editors load EditIndex and
 * EditValue, user input updates EditValue and the edit box, and "Postavi" passes the box text and
 * the chosen address mode to WriteEditedValue.
 */
#include "devices/NDev.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "device/Operator.h"
#include "devices/FileChooser.h"
#include "devices/ODioda.h"
#include "widgets/Help.h"
#include "widgets/UpDown.h"

namespace tarvo {

QString FormatEditValue(double value, int decimals)
{
    // Outside 0 to 3 the result is a null QString, which ShowEditValue takes as "leave the box as
    // it is".
    if (decimals < 0 || decimals > 3)
        return {};
    QString s = QString::number(value, 'f', decimals);
    // Example: -0.04 at 1 decimal gives "-0.0", whose rest parses to 0, so it becomes "0.0";
    // "-0.5" keeps its sign.
    if (s.startsWith('-') && s.mid(1).toDouble() == 0.0)
        s.remove(0, 1);
    return s;
}

TLumoDevice::TLumoDevice(QWidget* owner, uint8_t group, uint8_t unit, const ParamDesc* params, int count)
    : QFrame(owner), DeviceCore(group, unit, params, count)
{
    // The frame must come first, since the edit panel is a child of Panel1.
    BuildFrame(group, unit);
    BuildEditPanel();
    BuildMenu();
}

TLumoDevice::~TLumoDevice() = default;

void TLumoDevice::BuildFrame(uint8_t group, uint8_t unit)
{
    setFixedSize(PanelSize, PanelSize);
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, PanelSize, PanelSize);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(4);

    Image1 = new QLabel(Panel1);
    // The picture is inset 8 px on each side, 236 - 16 = 220; SetPanelSize keeps the same inset.
    Image1->setGeometry(8, 8, 220, 220);

    GreskaLb = new QLabel(QStringLiteral("SCAN"), Panel1);
    GreskaLb->setGeometry(8, 8, 113, 13);

    // Group and unit are joined without a separator, for example group 1 unit 12 gives "adr:112".
    AddressLb = new QLabel(QStringLiteral("adr:%1%2").arg(group).arg(unit), Panel1);
    // x 189 is 236 - 47, the same top-right anchor SetPanelSize uses.
    AddressLb->setGeometry(189, 8, 34, 13);
    AddressLb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddressLb->setToolTip(QStringLiteral("Komunikaciona adresa uredjaja"));
    QFont small = AddressLb->font();
    small.setPixelSize(8);
    AddressLb->setFont(small);

    CommLed = new TOutDioda(Panel1, QColor(128, 0, 0), QColor(255, 0, 0), 8);
    CommLed->move(46, 45);
    CommLed->setToolTip(QStringLiteral("Indikacija komunikacije sa uredjajem"));
    CommLed->show();
}

void TLumoDevice::BuildEditPanel()
{
    Panel2 = new QFrame(Panel1);
    // y 152 is 236 - 8 - 76, the bottom-left anchor the later resizes recompute. It starts hidden
    // so the frame stays square.
    Panel2->setGeometry(8, 152, 220, EditPanelHeight);
    Panel2->setAutoFillBackground(true);
    Panel2->hide();

    ImeParametra = new QLabel(QStringLiteral("Parametar"), Panel2);
    ImeParametra->setGeometry(8, 4, 204, 14);
    VrednostCombo = new QComboBox(Panel2);
    VrednostCombo->setGeometry(8, 19, 201, 21);
    // The box shares the combo's place. Each editor shows only one of them, and the box is 185
    // wide to leave x 193 for the up/down control.
    VrednostEdit = new QLineEdit(QStringLiteral("0"), Panel2);
    VrednostEdit->setGeometry(8, 19, 185, 21);
    // Read-only, so the text only ever comes from FormatEditValue.
    VrednostEdit->setReadOnly(true);
    VrednostEdit->hide();
    VrednostParametra = new TUpDown(Panel2);
    VrednostParametra->setGeometry(193, 19, 16, 21);
    VrednostParametra->hide();
    CheckBoxGrupi = new QCheckBox(QStringLiteral("Svima u grupi"), Panel2);
    CheckBoxGrupi->setGeometry(4, 43, 90, 17);
    CheckBoxMrezi = new QCheckBox(QStringLiteral("Svima u mrezi"), Panel2);
    CheckBoxMrezi->setGeometry(4, 60, 90, 17);
    PostaviBtn = new QPushButton(QStringLiteral("Postavi"), Panel2);
    PostaviBtn->setGeometry(96, 48, 51, 24);
    CancelBtn = new QPushButton(QStringLiteral("Otkazi"), Panel2);
    CancelBtn->setGeometry(152, 48, 57, 24);

    connect(VrednostCombo, qOverload<int>(&QComboBox::activated), this, &TLumoDevice::VrednostComboChange);
    connect(VrednostParametra, &TUpDown::Changing, this, &TLumoDevice::VrednostParametraChanging);
    connect(VrednostParametra, &TUpDown::DragStarted, this, &TLumoDevice::VrednostParametraMouseDown);
    connect(VrednostParametra, &TUpDown::DragMoved, this, &TLumoDevice::VrednostParametraMouseMove);
    connect(VrednostParametra, &TUpDown::DragFinished, this, &TLumoDevice::VrednostParametraMouseUp);
    connect(PostaviBtn, &QPushButton::clicked, this, &TLumoDevice::PostaviBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TLumoDevice::CancelBtnClick);
}

void TLumoDevice::BuildMenu()
{
    PopupMenu = new QMenu(this);
    Konfiguracija = PopupMenu->addMenu(QStringLiteral("&Konfiguracija"));
    Zapamti = Konfiguracija->addAction(QStringLiteral("Zapamti"));
    Ucitaj = Konfiguracija->addAction(QStringLiteral("Ucitaj"));
    // These submenus stay disabled until PopupMenuPopup finds the panel Online.
    Konfiguracija->setEnabled(false);
    PosebneFunkcije = PopupMenu->addMenu(QStringLiteral("Posebne funkcije"));
    ZakljucanaTastatura = PosebneFunkcije->addAction(QStringLiteral("Zakljucana tastatura"));
    ZakljucanaTastatura->setCheckable(true);
    PosebneFunkcije->setEnabled(false);
    PrmTable = PopupMenu->addMenu(QStringLiteral("&Tabela Parametara"));
    PrmTable->setToolTip(QStringLiteral("Prikazuje listu parametara"));
    PrmProces = PrmTable->addAction(QStringLiteral("Izmerene vrednosti i statusi"));
    PrmProces->setData(5);
    PrmTable->setEnabled(false);
    PopupMenu->addSeparator();
    Scan1Item = PopupMenu->addAction(QStringLiteral("Scan"));
    Scan1Item->setEnabled(false);
    PopupMenu->addSeparator();
    Pomoc1 = PopupMenu->addAction(QStringLiteral("Pomoc"));

    OnClick(Zapamti, [this] { ZapamtiClick(); });
    OnClick(Ucitaj, [this] { UcitajClick(); });
    OnClick(ZakljucanaTastatura, [this] { ZakljucanaTastaturaClick(); });
    OnClick(Scan1Item, [this] { Scan1Click(); });
    OnClick(Pomoc1, [this] { Pomoc1Click(); });
}

void OnClick(QAction* item, const std::function<void()>& handler)
{
    // A click handler decides the check mark itself (the toggling commands test the mark as it
    // was), so the automatic toggle of a checkable item is undone first.
    QObject::connect(item, &QAction::triggered, item, [item, handler](bool) {
        // Qt has already flipped the mark, so flipping it back hands the handler the pre-click
        // state.
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        handler();
    });
}

void TLumoDevice::contextMenuEvent(QContextMenuEvent* e)
{
    // Menu states are set before exec so the popup reflects the current State.
    PopupMenuPopup();
    PopupMenu->exec(e->globalPos());
}

void TLumoDevice::PopupMenuPopup()
{
    const bool online = State == StateOnline;
    PrmTable->setEnabled(online);
    Konfiguracija->setEnabled(online);
    PosebneFunkcije->setEnabled(online);
    if (online)
        UpdateMenus();
}

void TLumoDevice::Scan1Click() { Scan1(); }

void TLumoDevice::ZapamtiClick()
{
    FileRequest request;
    request.kind = FileRequest::Save;
    request.filter = QStringLiteral("*.cfg;;*.txt");
    request.defaultSuffix = QStringLiteral("cfg");
    request.proposed = objectName() + QStringLiteral(".cfg");
    // An empty path means the dialog was cancelled.
    const QString path = ChooseFile(this, request);
    if (path.isEmpty())
        return;
    // Returns error text, empty on success.
    const std::string error = SaveConfiguration(path);
    if (!error.empty())
        Op().Message(error, {}, BoxIcon::Error);
}

void TLumoDevice::UcitajClick()
{
    FileRequest request;
    request.title = QStringLiteral("Konfiguracioni fajl");
    request.filter = QStringLiteral("*.cfg");
    request.proposed = objectName() + QStringLiteral(".cfg");
    const QString path = ChooseFile(this, request);
    // Loading needs an existing file; a typed name that does not exist is silently ignored.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const std::string error = LoadConfiguration(path);
    if (!error.empty())
        Op().Message(error, {}, BoxIcon::Error);
}

void TLumoDevice::ZakljucanaTastaturaClick()
{
    // Thanks to OnClick the mark is still the pre-click one: checked unlocks by clearing digit 4
    // bit 4, unchecked locks by setting it.
    if (ZakljucanaTastatura->isChecked()) {
        ZakljucanaTastatura->setChecked(false);
        ClearStatusBits(4, 4);
    } else {
        ZakljucanaTastatura->setChecked(true);
        SetStatusBits(4, 4);
    }
}

void TLumoDevice::Pomoc1Click() { OpenHelpTopic(TypeId + 1100); }

void TLumoDevice::OnStatusLabel(const std::string& text, bool visible)
{
    GreskaLb->setText(QString::fromStdString(text));
    GreskaLb->setVisible(visible);
}

void TLumoDevice::OnCommLed(bool on)
{
    if (on)
        CommLed->SwitchOn();
    else
        CommLed->SwitchOff();
}

void TLumoDevice::OnScanEnabled(bool enabled) { Scan1Item->setEnabled(enabled); }

bool TLumoDevice::EditorShown() const { return !Panel2->isHidden(); }

// Keeps the edit panel's extra height if it is open. Example: 236 × 118 with the editor shown
// gives a frame of 236 × 194, the picture 220 × 102 and Panel2 at y 194 - 8 - 76 = 110.
void TLumoDevice::SetPanelSize(int width, int height)
{
    const int extra = EditorShown() ? EditPanelHeight : 0;
    setFixedSize(width, height + extra);
    Panel1->setGeometry(0, 0, width, height + extra);
    Image1->resize(width - 16, height - 16);
    AddressLb->move(width - 47, AddressLb->y());            // anchored top right
    Panel2->move(8, height + extra - 8 - EditPanelHeight);  // anchored bottom left
}

void TLumoDevice::ShowEditPanel()
{
    // The guard keeps repeated opens from growing the frame twice.
    if (Panel2->isHidden()) {
        setFixedHeight(height() + EditPanelHeight);
        Panel1->resize(Panel1->width(), Panel1->height() + EditPanelHeight);
        Panel2->move(8, Panel1->height() - 8 - EditPanelHeight);
        Panel2->show();
    }
    // Raised even when already open, so the taller panel overlaps its siblings instead of being
    // covered.
    raise();
}

void TLumoDevice::HideEditPanel()
{
    // Mirrors ShowEditPanel, so the frame shrinks only after it has grown.
    if (Panel2->isHidden())
        return;
    Panel2->hide();
    Panel1->resize(Panel1->width(), Panel1->height() - EditPanelHeight);
    setFixedHeight(height() - EditPanelHeight);
}

void TLumoDevice::OpenChoiceEditor(int index, int shownChoices)
{
    const ParamDesc& desc = GetParamDesc(index);
    EditIndex = index;
    // The editor works on a copy; Values is unchanged until a write.
    EditValue = Values[static_cast<size_t>(index)];
    ImeParametra->setText(QString::fromUtf8(desc.Caption));
    VrednostParametra->hide();
    VrednostEdit->hide();
    VrednostCombo->clear();
    // shownChoices can list fewer entries than the descriptor has, so a model can offer only part
    // of the range.
    for (int i = 0; i < shownChoices && i < desc.ChoiceCount(); ++i)
        VrednostCombo->addItem(QString::fromUtf8(desc.Choices[i]));
    VrednostCombo->setCurrentIndex(static_cast<int>(EditValue));
    VrednostCombo->show();
    ShowEditPanel();
}

void TLumoDevice::OpenNumberEditor(int index, int decimals, long long lo, long long hi)
{
    const ParamDesc& desc = GetParamDesc(index);
    EditIndex = index;
    EditValue = Values[static_cast<size_t>(index)];
    EditDecimals = decimals;
    ImeParametra->setText(QString::fromUtf8(desc.Caption));
    VrednostCombo->hide();
    // Positions and their one-step margins must fit the 16-bit editor; a wider range is cut
    // rather than wrapped.
    VrednostParametra->SetRange(ClampPosition(lo - 1), ClampPosition(hi + 1));
    // The position is the value in hundredths or tenths, per decimals: 12.3 at 1 decimal becomes
    // 123.
    VrednostParametra->SetPosition(static_cast<int>(TruncCounts(EditValue * std::pow(10.0, decimals))));
    ShowEditValue();
    VrednostParametra->show();
    VrednostEdit->show();
    ShowEditPanel();
}

void TLumoDevice::ShowEditValue()
{
    const QString text = FormatEditValue(EditValue, EditDecimals);
    if (!text.isNull())
        VrednostEdit->setText(text);
}

// The combo index is the value, so choice values are 0-based positions in the list.
void TLumoDevice::VrednostComboChange(int index) { EditValue = static_cast<float>(index); }

void TLumoDevice::VrednostParametraChanging(int proposed)
{
    int p = proposed;
    // One step inside the margins, so a proposal of 1005 in range -1 to 1001 lands on 1000.
    if (p <= VrednostParametra->Minimum())
        p = VrednostParametra->Minimum() + 1;
    if (p >= VrednostParametra->Maximum())
        p = VrednostParametra->Maximum() - 1;
    VrednostParametra->SetPosition(p);
    // Reads Position back so any limit TUpDown applied is honoured: 123 at 1 decimal gives 12.3.
    EditValue = static_cast<float>(VrednostParametra->Position() / std::pow(10.0, EditDecimals));
    ShowEditValue();
}

void TLumoDevice::VrednostParametraMouseDown(int globalY)
{
    LastDragY = globalY;
    Dragging = true;
}

void TLumoDevice::VrednostParametraMouseMove(int globalY)
{
    if (!Dragging)
        return;
    const int delta = LastDragY - globalY;  // dragging upwards raises the value
    LastDragY = globalY;
    if (delta != 0)
        VrednostParametraChanging(VrednostParametra->Position() + delta);
    // Keep the drag going past the screen edges by moving the cursor to the other edge.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int desktop = screen->geometry().height();
    QPoint cursor = QCursor::pos();
    // Example on a 1080 px screen: the cursor at y 0 jumps to 1078 and LastDragY moves by 1078
    // too, so the next delta continues the drag instead of jumping.
    if (cursor.y() <= 0) {
        QCursor::setPos(cursor.x(), desktop - 2);
        LastDragY += desktop - 2;
    } else if (cursor.y() >= desktop - 1) {
        QCursor::setPos(cursor.x(), 1);
        LastDragY -= desktop - 2;
    }
}

void TLumoDevice::VrednostParametraMouseUp() { Dragging = false; }

void TLumoDevice::PostaviBtnClick()
{
    // Network wins over group when both boxes are ticked.
    int mode = AddressOwn;
    if (CheckBoxGrupi->isChecked())
        mode = AddressGroup;
    if (CheckBoxMrezi->isChecked())
        mode = AddressNetwork;
    WriteEditedValue(mode, VrednostEdit->text().toStdString());
    HideEditPanel();
}

void TLumoDevice::CancelBtnClick() { HideEditPanel(); }

}  // namespace tarvo
