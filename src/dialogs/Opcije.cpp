/*
 * Builds the options dialog on a fixed client area. It fills the port list, the speed list and the
 * period from a copy of the caller's settings, and writes the controls back into that copy only
 * when OK is pressed. FormShow takes the texts from the string table at construction and again on
 * each show. The title-bar help button and F1 both go to HelpClick. ShowOptions runs the dialog
 * modally and copies the edited settings out only when the dialog is accepted.
 */
#include "dialogs/Opcije.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWhatsThis>
#include <algorithm>

#include "dialogs/PortList.h"
#include "dialogs/Strings.h"
#include "link/Port.h"
#include "widgets/DialogParts.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"
#include "widgets/UpDown.h"

namespace tarvo {

TOptionForm::TOptionForm(const OptionValues& current, QWidget* parent)
    : QDialog(parent),
      GroupBox1(new QGroupBox(this)),
      Label4(new QLabel(GroupBox1)),
      Comms(new QComboBox(GroupBox1)),
      Label5(new QLabel(GroupBox1)),
      BRates(new QComboBox(GroupBox1)),
      Label11(new QLabel(GroupBox1)),
      Edit1(new QLineEdit(GroupBox1)),
      PUpisa(new TUpDown(GroupBox1)),
      OKBtn(new QPushButton(this)),
      CancelBtn(new QPushButton(this)),
      values_(current)
{
    FixClientArea(*this, {384, 131});
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    GroupBox1->setGeometry(8, 4, 290, 119);
    Label4->setGeometry(10, 24, 170, 16);
    Comms->setGeometry(182, 20, 98, 22);
    Label5->setGeometry(10, 54, 170, 16);
    BRates->setGeometry(182, 50, 98, 22);
    Label11->setGeometry(10, 84, 170, 16);
    Edit1->setGeometry(182, 80, 82, 22);
    PUpisa->setGeometry(264, 80, 16, 22);
    OKBtn->setGeometry(304, 10, 74, 25);
    CancelBtn->setGeometry(304, 42, 74, 25);
    Label4->setBuddy(Comms);
    Label5->setBuddy(BRates);

    Edit1->setReadOnly(true);  // the period is stepped, never typed
    PUpisa->SetRange(MinPeriod, MaxPeriod);
    OKBtn->setDefault(true);
    CancelBtn->setAutoDefault(false);

    FillPorts();
    FillRates();
    // Takes the same path as a step of the up-down: a stored period of 0 becomes 1, 1500 becomes
    // 999, and the edit shows the result.
    PUpisaChanging(values_.periodUpisa);

    // The box is narrower than most names with their descriptions: the whole text as its hint.
    connect(Comms, &QComboBox::currentIndexChanged, this, [this] { Comms->setToolTip(Comms->currentText()); });
    // The signal was connected only after FillPorts had chosen the entry, so the first hint is set
    // by hand.
    Comms->setToolTip(Comms->currentText());
    connect(PUpisa, &TUpDown::Changing, this, &TOptionForm::PUpisaChanging);
    connect(OKBtn, &QPushButton::clicked, this, &TOptionForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TOptionForm::FillPorts()
{
    int selected = -1;
    for (const PortEntry& port : ListPorts()) {
        const QString shown =
            port.description.isEmpty() ? port.name : port.name + QStringLiteral("  (") + port.description + u')';
        // The shown text carries the description, while the item data keeps the bare name that
        // CommPort stores.
        Comms->addItem(shown, port.name);
        Comms->setItemData(Comms->count() - 1, shown, Qt::ToolTipRole);
        // selected < 0 keeps the first entry whose name matches.
        if (selected < 0 && port.name == values_.commPort)
            selected = Comms->count() - 1;
    }
    // A port that is not in the list (gone, or named otherwise) is not selected: OK keeps it.
    Comms->setCurrentIndex(selected);
    // Names and descriptions are longer than the box: the list opens as wide as they are.
    Comms->view()->setMinimumWidth(std::max(Comms->width(), Comms->view()->sizeHintForColumn(0) + 24));
}

void TOptionForm::FillRates()
{
    for (int rate : BaudTable)
        BRates->addItem(QString::number(rate));
    // baudRate is a position in BaudTable: 3 selects the fourth rate, while -1 or a position past
    // the table's end selects nothing.
    BRates->setCurrentIndex(values_.baudRate >= 0 && values_.baudRate < BRates->count() ? values_.baudRate : -1);
}

void TOptionForm::FormShow()
{
    setWindowTitle(Str(StrCaptionOpcije));
    GroupBox1->setTitle(Str(StrOnlineOpcije));
    Label4->setText(Str(StrLabComPort));
    Label5->setText(Str(StrLabBaud));
    Label11->setText(Str(StrLabTimeOut));
    OKBtn->setText(Str(StrBOK));
    CancelBtn->setText(Str(StrBCancel));
}

void TOptionForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TOptionForm::event(QEvent* e)
{
    // The title bar's help button, and F1.
    if (e->type() == QEvent::EnterWhatsThisMode) {
        // Leaving what's-this mode at once keeps the question-mark cursor from staying on; the
        // help page is shown instead.
        QWhatsThis::leaveWhatsThisMode();
        HelpClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        HelpClick();
        return true;
    }
    return QDialog::event(e);
}

void TOptionForm::HelpClick() { OpenHelpTopic(HelpTopic); }

void TOptionForm::PUpisaChanging(int proposed)
{
    // The clamp covers both the first call from the constructor and any step the up-down proposes.
    // The edit then shows the position the up-down keeps.
    PUpisa->SetPosition(std::clamp(proposed, MinPeriod, MaxPeriod));
    Edit1->setText(QString::number(PUpisa->Position()));
}

void TOptionForm::OKBtnClick()
{
    if (Comms->currentIndex() >= 0)
        values_.commPort = Comms->currentData().toString();
    // A stored speed outside the table selects nothing; OK then keeps it, as for the port.
    if (BRates->currentIndex() >= 0)
        values_.baudRate = BRates->currentIndex();
    values_.periodUpisa = PUpisa->Position();
    accept();
}

bool ShowOptions(QWidget* parent, OptionValues& values)
{
    TOptionForm dialog(values, parent);
    // The dialog lives on the stack and edits its own copy, so the caller's values change only
    // after OK. Cancel or closing the dialog leaves them as they were.
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}

}  // namespace tarvo
