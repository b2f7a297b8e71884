/*
 * Builds the process strip with two boxes. The control box holds start, stop and set-program
 * buttons and a program selector from 1 to 8. The description box holds the current work-order
 * record's label, description, start time and sequence number. ShowRecord copies the record's
 * fields into the controls, typing into the text fields starts an edit of the record, and
 * PostRecord writes both texts back. SetIdle and SetRecording switch which controls are usable,
 * and the strip starts idle.
 */
#include "app/ProcessStrip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "db/DataSet.h"
#include "dialogs/Strings.h"

namespace tarvo {

namespace {
// The work-order queries hold label and description as text of at most 255 characters.
constexpr int kTextLength = 255;
}  // namespace

TProcessStrip::TProcessStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ProcessStripPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The widgets must exist before ApplyTexts and SetIdle touch them, so these calls stay in this
    // order.
    BuildControl();
    BuildDescription();
    layout->addWidget(GroupBox2);
    // The description box takes all the extra width through stretch factor 1.
    layout->addWidget(GroupBox1, 1);
    ApplyTexts();
    SetIdle();
}

void TProcessStrip::BuildControl()
{
    GroupBox2 = new QGroupBox(this);
    auto* row = new QHBoxLayout(GroupBox2);
    StartProgramaBtn = new QPushButton(GroupBox2);
    StopProgramaBtn = new QPushButton(GroupBox2);
    PostaviProgramBtn = new QPushButton(GroupBox2);
    ProgramSelector = new QSpinBox(GroupBox2);
    ProgramSelector->setRange(1, 8);
    ProgramSelector->setValue(1);
    for (QWidget* w : {static_cast<QWidget*>(StartProgramaBtn), static_cast<QWidget*>(StopProgramaBtn),
                       static_cast<QWidget*>(PostaviProgramBtn), static_cast<QWidget*>(ProgramSelector)})
        row->addWidget(w);
}

void TProcessStrip::BuildDescription()
{
    GroupBox1 = new QGroupBox(this);
    auto* grid = new QGridLayout(GroupBox1);
    Label1 = new QLabel(GroupBox1);
    NazivEdit = new QLineEdit(GroupBox1);
    Label3 = new QLabel(GroupBox1);
    OpisEdit = new QLineEdit(GroupBox1);
    Label4 = new QLabel(GroupBox1);
    StartText = new QLabel(GroupBox1);
    Label2 = new QLabel(GroupBox1);
    IDText = new QLabel(GroupBox1);
    PostRecordBtn = new QPushButton(GroupBox1);
    EditRecordButton = new QPushButton(GroupBox1);
    // The button is hidden but stays connected, and typing into the fields calls the same slot.
    EditRecordButton->hide();
    // These limits match kTextLength, so the text cannot outgrow what the queries hold.
    NazivEdit->setMaxLength(kTextLength);
    OpisEdit->setMaxLength(kTextLength);
    StartText->setMinimumWidth(90);
    IDText->setMinimumWidth(40);

    grid->addWidget(Label1, 0, 0);
    grid->addWidget(NazivEdit, 0, 1);
    grid->addWidget(Label4, 0, 2);
    grid->addWidget(StartText, 0, 3);
    grid->addWidget(PostRecordBtn, 0, 4);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(OpisEdit, 1, 1);
    grid->addWidget(Label2, 1, 2);
    grid->addWidget(IDText, 1, 3);
    grid->addWidget(EditRecordButton, 1, 4);
    grid->setColumnStretch(1, 1);

    // Typing into either field starts editing the work order by itself.
    connect(NazivEdit, &QLineEdit::textEdited, this, [this] { EditRecordButtonClick(); });
    connect(OpisEdit, &QLineEdit::textEdited, this, [this] { EditRecordButtonClick(); });
    connect(EditRecordButton, &QPushButton::clicked, this, [this] { EditRecordButtonClick(); });
}

void TProcessStrip::ApplyTexts()
{
    GroupBox2->setTitle(Str(StrUprProcesom));
    StartProgramaBtn->setText(Str(StrStartProg));
    StopProgramaBtn->setText(Str(StrStopProg));
    PostaviProgramBtn->setText(Str(StrSetProg));
    GroupBox1->setTitle(Str(StrOpisProc));
    Label1->setText(Str(StrLRNalog));
    Label3->setText(Str(StrLOpis));
    Label4->setText(Str(StrLStart));
    Label2->setText(Str(StrLID));
    EditRecordButton->setText(Str(StrBPodesiOpis));
    PostRecordBtn->setText(Str(StrBAzurirajOpis));
}

// The record is used only when it is set, open and not empty. Otherwise ShowRecord clears the
// controls and the edit and post methods do nothing.
bool TProcessStrip::HasRecord() const { return record_ && record_->IsOpen() && !record_->IsEmpty(); }

void TProcessStrip::ShowRecord()
{
    if (!HasRecord()) {
        NazivEdit->clear();
        OpisEdit->clear();
        StartText->clear();
        IDText->clear();
        return;
    }
    NazivEdit->setText(record_->AsString(QStringLiteral("Naziv")));
    OpisEdit->setText(record_->AsString(QStringLiteral("Opis")));
    const QVariant start = record_->Field(QStringLiteral("Start"));
    // A null start shows an empty label instead of formatting a date that is not there.
    StartText->setText(start.isNull()
                           ? QString()
                           : record_->AsDateTime(QStringLiteral("Start")).toString(QStringLiteral("dd/MM/yy HH:mm")));
    IDText->setText(QString::number(record_->AsInt(QStringLiteral("RedniBroj"))));
}

void TProcessStrip::SetIdle() { SetState(false); }

void TProcessStrip::SetRecording() { SetState(true); }

void TProcessStrip::SetState(bool recording)
{
    // In recording mode only stop, the description buttons and editing are usable; when idle only
    // start, set-program and the selector are usable.
    recording_ = recording;
    StartProgramaBtn->setEnabled(!recording);
    PostaviProgramBtn->setEnabled(!recording);
    ProgramSelector->setEnabled(!recording);
    StopProgramaBtn->setEnabled(recording);
    EditRecordButton->setEnabled(recording);
    PostRecordBtn->setEnabled(recording);
    // Without an open work order there is nothing to describe.
    NazivEdit->setReadOnly(!recording);
    OpisEdit->setReadOnly(!recording);
}

void TProcessStrip::EditRecordButtonClick()
{
    // The edit is started only once, so every further keystroke leaves the record's edit state
    // alone.
    if (HasRecord() && !record_->IsEditing())
        record_->Edit();
}

void TProcessStrip::PostRecord()
{
    if (!HasRecord())
        return;
    // Posting also works when no edit was started, for example when the post button is pressed
    // without typing. Both texts are written even if they did not change.
    if (!record_->IsEditing())
        record_->Edit();
    record_->SetField(QStringLiteral("Naziv"), NazivEdit->text());
    record_->SetField(QStringLiteral("Opis"), OpisEdit->text());
    record_->Post();
}

int TProcessStrip::SelectedProgram() const { return ProgramSelector->value(); }

void TProcessStrip::SetSelectedProgram(int n) { ProgramSelector->setValue(n); }

}  // namespace tarvo
