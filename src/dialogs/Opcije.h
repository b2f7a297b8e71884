// TOptionForm: the serial port, its speed and the period of permanent measurement rows. The
// dialog edits copies; the caller writes the settings and reopens the port.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TUpDown;

// The settings the dialog edits.
struct OptionValues {
    QString commPort;     // "CommPort"
    int baudRate = 3;     // "BaudRate": position in the link's rate table
    int periodUpisa = 1;  // "PeriodUpisa": minutes, 1..999
};

class TOptionForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 1010;
    static constexpr int MinPeriod = 1;
    static constexpr int MaxPeriod = 999;

    // Fills the controls from `current` and the computer's ports (ListPorts).
    explicit TOptionForm(const OptionValues& current, QWidget* parent = nullptr);

    // Texts from the string table; runs on every show.
    void FormShow();
    // The edited settings; meaningful after OK.
    const OptionValues& Values() const { return values_; }

    QGroupBox* GroupBox1;
    QLabel* Label4;
    QComboBox* Comms;
    QLabel* Label5;
    QComboBox* BRates;
    QLabel* Label11;
    QLineEdit* Edit1;
    TUpDown* PUpisa;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

public slots:
    void OKBtnClick();
    // The up-down proposes a period; it stays within 1..999.
    void PUpisaChanging(int proposed);
    void HelpClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* e) override;

private:
    void FillPorts();
    void FillRates();

    OptionValues values_;
};

// Shows the dialog once; on OK `values` takes the edited settings and the result is true.
bool ShowOptions(QWidget* parent, OptionValues& values);

}  // namespace tarvo
